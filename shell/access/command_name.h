#pragma once

#include <optional>
#include <string_view>

namespace quorvin::shell {

// On the wire a command of one of the shell's built-in groups is written
//   "plugin:" group "/" command        e.g. "plugin:window/close"
// where the group is the group key without "core:" ("window" for "core:window") and the command
// is the name in the group's list. Every other name is a command of the application.
inline constexpr std::string_view builtinCommandPrefix = "plugin:";
inline constexpr char builtinGroupSeparator = '/';

// The shell's own command that fetches the data of a response channel; it never passes the table.
inline constexpr std::string_view channelFetchCommand = "plugin:channel/fetch";

struct BuiltinCommandName {
  std::string_view group;
  // Empty when the name has no separator after the group.
  std::string_view command;
};

// The group and command of a built-in command name, or nothing for an application command.
// The views refer into `fullName`.
std::optional<BuiltinCommandName> splitBuiltinCommandName(std::string_view fullName) noexcept;

}  // namespace quorvin::shell
