// PLACEHOLDER: the configuration helper replaces this file.
#include "context/configuration/app_configuration.h"

namespace quorvin::context {

// Fills the product name, version, identifier and one 900 by 700 window; the build, packaging and
// plugin settings stay default-constructed.
AppConfiguration buildAppConfiguration() {
  AppConfiguration configuration;
  configuration.productName = "Quorvin";
  configuration.version = "1.0.0";
  configuration.identifier = "app.quorvin.desktop";
  // The window keeps its default label "main", url "index.html" and create flag.
  WindowSettings main;
  main.width = 900;
  main.height = 700;
  main.minWidth = 600;
  main.minHeight = 500;
  main.title = "Quorvin";
  configuration.app.windows.push_back(std::move(main));
  return configuration;
}

}  // namespace quorvin::context
