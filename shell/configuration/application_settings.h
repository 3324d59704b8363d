#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/configuration/security_settings.h"
#include "shell/configuration/window_settings.h"

namespace quorvin::shell {

struct TrayIconSettings {
  std::filesystem::path icon;
  std::optional<std::string> tooltip;
  bool iconAsTemplate = false;
};

struct ApplicationSettings {
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  std::optional<TrayIconSettings> trayIcon;
  // The event loop goes on after the last window has closed.
  bool keepRunningWithoutWindows = false;
  // Platform interfaces outside the public ones, where a platform needs them for an effect.
  bool privatePlatformInterfaces = false;
  // Log every request to the shell's scheme.
  bool logSchemeRequests = false;
};

}  // namespace quorvin::shell
