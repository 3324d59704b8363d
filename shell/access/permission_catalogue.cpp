/*
 * Fills the catalogue. Both helpers move key and value in, and insert_or_assign replaces an entry
 * already under that key instead of keeping the first one.
 */
#include "shell/access/permission_catalogue.h"

namespace quorvin::shell {

void insertManifest(PermissionCatalogue& catalogue, std::string groupKey, PermissionManifest manifest) {
  catalogue.insert_or_assign(std::move(groupKey), std::move(manifest));
}

void insertPermission(PermissionManifest& manifest, std::string identifier, PermissionEntry entry) {
  manifest.permissions.insert_or_assign(std::move(identifier), std::move(entry));
}

}  // namespace quorvin::shell
