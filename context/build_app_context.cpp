/*
 * Assembles the shell::AppContext from several parts: the configuration record, a package identity
 * from the product constants, and an access authority built from the permission catalogue and an
 * empty grant table. It adds the solid-colour default window icon and moves the asset table to the
 * heap behind the AssetProvider interface. No application icon or plugin page scripts are set.
 */
#include "context/build_app_context.h"

#include "context/app_configuration.h"
#include "context/default_window_icon.h"
#include "context/permission_catalogue.h"

namespace quorvin::context {

shell::AppContext buildAppContext(AssetTable assets) {
  shell::AppConfiguration configuration = buildAppConfiguration();

  std::unique_ptr<shell::AssetProvider> assetHandle = std::make_unique<AssetTable>(std::move(assets));

  // The parse input is a copy of its own, released with this scope.
  const std::string versionToParse(versionText);
  shell::PackageIdentity packageIdentity{
      .name = std::string(productName),
      .version = shell::SemanticVersion::parse(versionToParse),
      .authors = "you",
      .description = "A multi-language quorvin",
      .packageName = "quorvin",
  };

  shell::PermissionCatalogue catalogue = buildPermissionCatalogue();
  // With an empty grant table, grantsToCheck finds no command, so isGranted is false for every
  // command.
  shell::GrantedCommandTable granted{};
  shell::AccessAuthority accessAuthority(std::move(catalogue), std::move(granted));

  return shell::AppContext{
      .configuration = std::move(configuration),
      .packageIdentity = std::move(packageIdentity),
      .applicationIcon = std::nullopt,
      .defaultWindowIcon = shell::Image{std::span<const std::uint8_t>(defaultWindowIconPixels), defaultWindowIconSize,
                                        defaultWindowIconSize},
      .accessAuthority = std::move(accessAuthority),
      .assets = std::move(assetHandle),
      .pluginPageScripts = std::nullopt,
  };
}

}  // namespace quorvin::context
