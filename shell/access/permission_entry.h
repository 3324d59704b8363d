#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/access/text_map.h"

namespace quorvin::shell {

// One permission of a command group: the commands it allows and those it denies.
struct PermissionEntry {
  std::string identifier;
  std::vector<std::string> allowedCommandNames;
  std::vector<std::string> deniedCommandNames;
  // Room for what a permission may carry beyond its commands; no built-in permission uses it.
  std::optional<std::string> description;
  std::optional<std::vector<JsonText>> allowedScopeValues;
  std::optional<std::vector<JsonText>> deniedScopeValues;
  std::optional<std::vector<std::uint8_t>> platformCodes;
  std::uint64_t flags = 0;
};

// A named set of permissions of one group (or, for the root, of other groups' default sets).
struct PermissionSetEntry {
  std::string identifier;
  std::string description;
  std::vector<std::string> members;
};

}  // namespace quorvin::shell
