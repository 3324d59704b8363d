#pragma once

#include <span>
#include <string_view>

namespace quorvin::context {

// One of the shell's built-in command groups as the program's constants describe it.
struct BuiltinCommandGroup {
  std::string_view key;
  // Every command of the group, in ascending bytewise order.
  std::span<const std::string_view> commands;
  // The commands whose "allow-" permissions make up the group's default set, in the set's order.
  std::span<const std::string_view> defaultCommands;
};

// The nine groups, in ascending key order.
std::span<const BuiltinCommandGroup> builtinCommandGroups();

// The members of the root's default set: other groups' default sets, in the set's order.
std::span<const std::string_view> rootDefaultSetMembers();

// The command of "core:app" that reports the shell's own version.
inline constexpr std::string_view toolkitVersionCommand = "toolkit_version";

}  // namespace quorvin::context
