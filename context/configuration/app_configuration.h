#pragma once
// PLACEHOLDER: the configuration helper replaces this file with the full record.

#include <optional>
#include <string>
#include <vector>

#include "context/configuration/window_settings.h"

namespace quorvin::context {

struct SecuritySettings {};

struct ApplicationSettings {
  std::vector<WindowSettings> windows;
  SecuritySettings security;
};

struct AppConfiguration {
  std::optional<std::string> productName;
  std::optional<std::string> version;
  std::string identifier;
  ApplicationSettings app;
};

// Steps 1 to 6 of the context's construction: the whole configuration record.
AppConfiguration buildAppConfiguration();

}  // namespace quorvin::context
