#pragma once

#include <string>

#include "shell/access/permission_manifest.h"
#include "shell/access/text_map.h"

namespace quorvin::shell {

// The shell's built-in command groups by key: "core" and "core:" followed by a group's name.
using PermissionCatalogue = TextMap<PermissionManifest>;

// Both insertions replace what the key held before.
void insertManifest(PermissionCatalogue& catalogue, std::string groupKey, PermissionManifest manifest);
void insertPermission(PermissionManifest& manifest, std::string identifier, PermissionEntry entry);

}  // namespace quorvin::shell
