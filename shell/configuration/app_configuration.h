#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "shell/configuration/application_settings.h"
#include "shell/configuration/build_settings.h"
#include "shell/configuration/packaging_settings.h"

namespace quorvin::shell {

// A plug-in's name to its settings, as JSON text.
using PluginSettings = std::unordered_map<std::string, std::string>;

// The application's configuration, fixed at build time.
struct AppConfiguration {
  std::optional<std::string> productName;
  std::optional<std::string> version;
  // A reverse-domain name; the shell names the application's own directories after it.
  std::string identifier;
  std::optional<std::string> executableName;
  std::optional<std::string> schemaLocation;
  ApplicationSettings app;
  BuildSettings build;
  PackagingSettings packaging;
  PluginSettings plugins;
};

}  // namespace quorvin::shell
