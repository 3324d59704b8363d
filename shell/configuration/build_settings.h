#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/configuration/web_address.h"

namespace quorvin::shell {

// Where pages come from: an outside address, or a directory whose files are embedded as assets.
using PageFiles = std::variant<WebAddress, std::filesystem::path>;

struct BuildSettings {
  // Only the development tooling loads pages from here.
  std::optional<WebAddress> developmentServerAddress;
  std::optional<PageFiles> pageFiles;
  std::optional<std::string> developmentCommand;
  std::optional<std::string> buildCommand;
  std::optional<std::string> packagingCommand;
  std::optional<std::string> runner;
  std::optional<std::vector<std::string>> features;
  std::vector<std::filesystem::path> additionalWatchDirectories;
  bool removeUnusedCommands = false;

  friend bool operator==(const BuildSettings&, const BuildSettings&) = default;
};

}  // namespace quorvin::shell
