/*
 * Gives each setting type a settingText overload that returns one fixed short form, so that
 * expected values are plain strings. The variant and optional templates forward to the overload
 * for the held value, and joined streams any mix of parts into one string.
 */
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

#include "shell/configuration/window_settings.h"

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
  // Default stream formatting is used, so 1.0 prints as "1" and 0.5 prints as "0.5".
  text << value;
  return text.str();
}
inline std::string settingText(std::uint32_t value) { return std::to_string(value); }
inline std::string settingText(const std::string& value) { return joined('"', value, '"'); }
inline std::string settingText(const std::filesystem::path& value) { return joined("path \"", value.string(), '"'); }
// A web address renders as "address " followed by its text, as in the BuildSettings table.
inline std::string settingText(const shell::WebAddress& value) { return joined("address ", value.text()); }
inline std::string settingText(const shell::OverflowMargin& value) {
  return joined("margin ", value.width, " x ", value.height);
}
inline std::string settingText(const shell::LogicalPosition& value) { return joined("(", value.x, ", ", value.y, ")"); }
inline std::string settingText(const shell::Colour& value) {
  // Widening each byte to unsigned makes it print as a number instead of a character.
  return joined("rgba(", unsigned{value.red}, ", ", unsigned{value.green}, ", ", unsigned{value.blue}, ", ",
                unsigned{value.alpha}, ")");
}
inline std::string settingText(const std::array<std::uint8_t, 16>& value) {
  std::ostringstream text;
  // Each byte prints as two lowercase hex digits, zero-padded, so 10 prints as "0a" and 16 bytes
  // give 32 characters; setw resets after each output, which is why it is set in every pass.
  for (const auto byte : value) text << std::hex << std::setw(2) << std::setfill('0') << unsigned{byte};
  return text.str();
}
inline std::string settingText(shell::Theme value) { return value == shell::Theme::light ? "light" : "dark"; }
inline std::string settingText(shell::TitleBarStyle value) {
  switch (value) {
    case shell::TitleBarStyle::visible:
      return "visible";
    case shell::TitleBarStyle::transparent:
      return "transparent";
    case shell::TitleBarStyle::overlay:
      return "overlay";
  }
  // Reached only for a value outside the named enumerators.
  return "?";
}
inline std::string settingText(shell::BackgroundThrottling value) {
  switch (value) {
    case shell::BackgroundThrottling::disabled:
      return "disabled";
    case shell::BackgroundThrottling::suspend:
      return "suspend";
    case shell::BackgroundThrottling::throttle:
      return "throttle";
  }
  return "?";
}
inline std::string settingText(shell::ScrollBarStyle value) {
  // Every value other than standard reads "fluent overlay".
  return value == shell::ScrollBarStyle::standard ? "default" : "fluent overlay";
}
inline std::string settingText(const shell::WindowEffects& value) { return joined(value.effects.size(), " effects"); }
template <class... Alternatives>
std::string settingText(const std::variant<Alternatives...>& value) {
  // std::visit calls the overload for whichever alternative is held.
  return std::visit([](const auto& alternative) { return settingText(alternative); }, value);
}
template <class Value>
std::string settingText(const std::optional<Value>& value) {
  // An unset optional reads "absent"; a set one reads as its value.
  return value ? settingText(*value) : "absent";
}

}  // namespace quorvin::tests
