/*
 * Builds the shell's configuration record from the product constants and this file's own
 * constants. The record gets one main window of 900 by 700 with a 600 by 500 minimum, a
 * development server address and page directory for the build, and packaging turned on with one
 * icon file. buildAppConfiguration calls mainWindow to fill that single window entry.
 */
#include "context/app_configuration.h"

#include <string_view>

#include "context/product.h"

namespace quorvin::context {
namespace {

constexpr std::string_view applicationIdentifier = "app.quorvin.desktop";
constexpr std::string_view developmentServerAddress = "http://localhost:1420";
constexpr std::string_view pageDirectory = "../frontend";
constexpr std::string_view applicationIconFile = "icons/icon.ico";

shell::WindowSettings mainWindow() {
  shell::WindowSettings window;
  window.label = "main";
  window.page = std::filesystem::path("index.html");
  // The title comes from the product name, so changing productName in product.h changes the title
  // and configuration.productName together.
  window.title = std::string(productName);
  window.width = 900;
  window.height = 700;
  window.minimumWidth = 600;
  window.minimumHeight = 500;
  return window;
}

}  // namespace

shell::AppConfiguration buildAppConfiguration() {
  shell::AppConfiguration configuration;
  configuration.productName = std::string(productName);
  configuration.version = std::string(versionText);
  configuration.identifier = std::string(applicationIdentifier);

  configuration.app.windows.reserve(1);
  configuration.app.windows.push_back(mainWindow());

  // shell::WebAddress parses the address text on every call; the parsed value is not kept between
  // calls.
  configuration.build.developmentServerAddress = shell::WebAddress::parse(developmentServerAddress);
  configuration.build.pageFiles = std::filesystem::path(pageDirectory);

  configuration.packaging.active = true;
  configuration.packaging.icons = {std::string(applicationIconFile)};
  return configuration;
}

}  // namespace quorvin::context
