#pragma once

#include <optional>

#include "context/permissions/permission_entry.h"
#include "context/permissions/text_map.h"

namespace quorvin::context {

// The permissions of one command group.
struct PermissionManifest {
  std::optional<PermissionSetEntry> defaultSet;
  std::optional<JsonText> scopeSchema;
  TextMap<PermissionEntry> permissions;
  TextMap<PermissionSetEntry> otherSets;
};

}  // namespace quorvin::context
