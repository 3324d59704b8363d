#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "shell/access/access_authority.h"
#include "shell/asset_provider.h"
#include "shell/configuration/app_configuration.h"
#include "shell/package_identity.h"

namespace quorvin::shell {

// An RGBA image: 4 bytes a pixel, width × height pixels, constant or owned.
struct Image {
  std::variant<std::span<const std::uint8_t>, std::vector<std::uint8_t>> pixels;
  std::uint32_t width;
  std::uint32_t height;

  std::span<const std::uint8_t> bytes() const {
    return std::visit([](const auto& p) { return std::span<const std::uint8_t>(p); }, pixels);
  }
};

// Everything fixed at build time that the shell needs to run the application.
struct AppContext {
  AppConfiguration configuration;
  PackageIdentity packageIdentity;
  std::optional<std::vector<std::byte>> applicationIcon;
  std::optional<Image> defaultWindowIcon;
  shell::AccessAuthority accessAuthority;
  std::unique_ptr<shell::AssetProvider> assets;
  std::optional<std::vector<std::string_view>> pluginPageScripts;
};

}  // namespace quorvin::shell
