#pragma once

#include <string>

#include "context/permissions/permission_manifest.h"
#include "context/permissions/text_map.h"

namespace quorvin::context {

// The shell's built-in command groups by key: "core" and "core:" followed by a group's name.
using PermissionCatalogue = TextMap<PermissionManifest>;

// Both insertions replace what the key held before.
void insertManifest(PermissionCatalogue& catalogue, std::string groupKey, PermissionManifest manifest);
void insertPermission(PermissionManifest& manifest, std::string identifier, PermissionEntry entry);

// The catalogue of the shell's built-in command groups, built from constants.
PermissionCatalogue buildPermissionCatalogue();

}  // namespace quorvin::context
