#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/configuration/web_address.h"

namespace quorvin::shell {

// What a window's web view loads first: a path inside the application's own assets, or an
// outside address.
using PageReference = std::variant<std::filesystem::path, WebAddress>;

// Keeps this much room between the window and the edges of the monitor's work area.
struct OverflowMargin {
  std::uint32_t width;
  std::uint32_t height;

  friend bool operator==(const OverflowMargin&, const OverflowMargin&) = default;
};

// On: keep the window inside the work area; a margin keeps it that far inside.
using OverflowPrevention = std::variant<bool, OverflowMargin>;

enum class Theme { light, dark };

enum class TitleBarStyle { visible, transparent, overlay };

struct LogicalPosition {
  double x;
  double y;

  friend bool operator==(const LogicalPosition&, const LogicalPosition&) = default;
};

struct Colour {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  std::uint8_t alpha;

  friend bool operator==(const Colour&, const Colour&) = default;
};

enum class WindowEffect { blur, acrylic, mica };
enum class WindowEffectState { followsWindowActivity, active, inactive };

struct WindowEffects {
  std::vector<WindowEffect> effects;
  std::optional<WindowEffectState> state;
  std::optional<double> radius;
  std::optional<Colour> colour;

  friend bool operator==(const WindowEffects&, const WindowEffects&) = default;
};

enum class BackgroundThrottling { disabled, suspend, throttle };

enum class ScrollBarStyle { standard, fluentOverlay };

// How the shell makes one window and what its web view loads first. Sizes and positions are
// logical pixels. The initial values are the shell's defaults.
struct WindowSettings {
  std::string label = "main";
  bool createAtStartup = true;
  PageReference page = std::filesystem::path("index.html");
  std::optional<std::string> userAgent;
  bool dragDropHandling = true;
  bool centre = false;
  std::optional<double> left;
  std::optional<double> top;
  double width = 800;
  double height = 600;
  std::optional<double> minimumWidth;
  std::optional<double> minimumHeight;
  std::optional<double> maximumWidth;
  std::optional<double> maximumHeight;
  std::optional<OverflowPrevention> overflowPrevention;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = "Application";
  bool fullScreen = false;
  bool takeFocus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool alwaysBelow = false;
  bool alwaysOnTop = false;
  bool onAllWorkspaces = false;
  bool contentProtection = false;
  bool skipTaskBar = false;
  std::optional<std::string> windowClassName;
  std::optional<Theme> theme;
  TitleBarStyle titleBarStyle = TitleBarStyle::visible;
  std::optional<LogicalPosition> titleBarButtonPosition;
  bool hiddenTitle = false;
  bool acceptFirstMouseClick = false;
  std::optional<std::string> tabbingIdentifier;
  std::optional<std::string> additionalBrowserArguments;
  bool shadow = true;
  std::optional<WindowEffects> windowEffects;
  bool privateBrowsing = false;
  // The label of the window this one belongs to.
  std::optional<std::string> parentWindow;
  std::optional<WebAddress> proxyAddress;
  bool zoomHotKeys = false;
  bool browserExtensions = false;
  bool secureSchemeForAppPages = false;
  // Absent: the shell's default decides.
  std::optional<bool> developerTools;
  std::optional<Colour> backgroundColour;
  std::optional<BackgroundThrottling> backgroundThrottling;
  bool scriptsDisabled = false;
  bool linkPreview = true;
  bool noInputAccessoryView = false;
  std::optional<std::filesystem::path> dataDirectory;
  std::optional<std::array<std::uint8_t, 16>> dataStoreIdentifier;
  ScrollBarStyle scrollBarStyle = ScrollBarStyle::standard;
  std::optional<std::string> activityName;
  std::optional<std::string> createdByActivityName;
  std::optional<std::string> requestedBySceneIdentifier;
  bool generalAutofill = true;
};

}  // namespace quorvin::shell
