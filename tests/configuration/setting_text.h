#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "context/configuration/window_settings.h"

// Settings rendered as short texts, so that a table of expected values reads like the configuration.
namespace quorvin::tests {

// The parts written one after another.
template <class... Parts>
std::string joined(const Parts&... parts) {
  std::ostringstream text;
  (text << ... << parts);
  return text.str();
}

inline std::string settingText(bool value) { return value ? "on" : "off"; }
inline std::string settingText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
inline std::string settingText(std::uint32_t value) { return std::to_string(value); }
inline std::string settingText(const std::string& value) { return joined('"', value, '"'); }
inline std::string settingText(const std::filesystem::path& value) { return joined("path \"", value.string(), '"'); }
inline std::string settingText(const context::WebAddress& value) { return joined("address ", value.text()); }
inline std::string settingText(const context::OverflowMargin& value) {
  return joined("margin ", value.width, " x ", value.height);
}
inline std::string settingText(const context::LogicalPosition& value) {
  return joined("(", value.x, ", ", value.y, ")");
}
inline std::string settingText(const context::Colour& value) {
  return joined("rgba(", unsigned{value.red}, ", ", unsigned{value.green}, ", ", unsigned{value.blue}, ", ",
                unsigned{value.alpha}, ")");
}
inline std::string settingText(const std::array<std::uint8_t, 16>& value) {
  std::ostringstream text;
  for (const auto byte : value) text << std::hex << std::setw(2) << std::setfill('0') << unsigned{byte};
  return text.str();
}
inline std::string settingText(context::Theme value) { return value == context::Theme::light ? "light" : "dark"; }
inline std::string settingText(context::TitleBarStyle value) {
  switch (value) {
    case context::TitleBarStyle::visible: return "visible";
    case context::TitleBarStyle::transparent: return "transparent";
    case context::TitleBarStyle::overlay: return "overlay";
  }
  return "?";
}
inline std::string settingText(context::BackgroundThrottling value) {
  switch (value) {
    case context::BackgroundThrottling::disabled: return "disabled";
    case context::BackgroundThrottling::suspend: return "suspend";
    case context::BackgroundThrottling::throttle: return "throttle";
  }
  return "?";
}
inline std::string settingText(context::ScrollBarStyle value) {
  return value == context::ScrollBarStyle::standard ? "default" : "fluent overlay";
}
inline std::string settingText(const context::WindowEffects& value) {
  return joined(value.effects.size(), " effects");
}
template <class... Alternatives>
std::string settingText(const std::variant<Alternatives...>& value) {
  return std::visit([](const auto& alternative) { return settingText(alternative); }, value);
}
template <class Value>
std::string settingText(const std::optional<Value>& value) {
  return value ? settingText(*value) : "absent";
}

}  // namespace quorvin::tests
