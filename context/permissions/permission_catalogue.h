#pragma once
// PLACEHOLDER: the access helper replaces this file with the full records.

#include <map>
#include <string>

namespace quorvin::context {

struct PermissionManifest {};
using PermissionCatalogue = std::map<std::string, PermissionManifest>;

// The shell's built-in command groups, built from constants.
PermissionCatalogue buildPermissionCatalogue();

}  // namespace quorvin::context
