#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "context/configuration/application_settings.h"
#include "context/configuration/build_settings.h"
#include "context/configuration/packaging_settings.h"

namespace quorvin::context {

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

// The whole configuration record, from the program's constants.
AppConfiguration buildAppConfiguration();

}  // namespace quorvin::context
