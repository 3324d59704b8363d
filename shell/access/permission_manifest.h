#pragma once

#include <optional>

#include "shell/access/permission_entry.h"
#include "shell/access/text_map.h"

namespace quorvin::shell {

// The permissions of one command group.
struct PermissionManifest {
  std::optional<PermissionSetEntry> defaultSet;
  std::optional<JsonText> scopeSchema;
  TextMap<PermissionEntry> permissions;
  TextMap<PermissionSetEntry> otherSets;
};

}  // namespace quorvin::shell
