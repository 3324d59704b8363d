#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "shell/access/access_authority.h"
#include "shell/access/command_source.h"
#include "shell/access/page_origin.h"

namespace quorvin::shell {

// The gate's answer for one command; the pass cases say who handles it next.
struct CommandRefused {
  std::string message;  // "Command <full name> not allowed by ACL"
};
struct PassedToBuiltinGroup {
  std::string group;
  std::string command;
};
struct PassedToChannelFetch {};
struct PassedToApplication {
  std::string command;
};
using GateDecision = std::variant<CommandRefused, PassedToBuiltinGroup, PassedToChannelFetch, PassedToApplication>;

// Built-in group commands always need a grant, except the channel-data fetch, which is never
// checked; the application's commands need one when the application keeps an access list or the
// page is not local. The check comes before any group is looked up, so a group that does not
// exist is refused like any other ungranted command.
GateDecision decideCommand(const AccessAuthority& authority, std::string_view fullName, const CommandSource& source,
                           const PageOrigin& origin);

}  // namespace quorvin::shell
