/*
 * Decides one command: the channel fetch passes first, since it would otherwise split as a
 * built-in and be checked; other names are split, then the authority's grants are consulted when a
 * check applies.
 */
#include "shell/access/command_gate.h"

#include "shell/access/command_name.h"

namespace quorvin::shell {

GateDecision decideCommand(const AccessAuthority& authority, std::string_view fullName, const CommandSource& source,
                           const PageOrigin& origin) {
  if (fullName == channelFetchCommand) return PassedToChannelFetch{};
  const auto builtin = splitBuiltinCommandName(fullName);

  // For example, "save" from a local page with no application access list skips the check, while
  // the same command from a remote page must be granted.
  const bool checked = builtin || authority.appHasAccessList() || !origin.isLocal();
  if (checked && !authority.isGranted(fullName, source, origin))
    return CommandRefused{"Command " + std::string(fullName) + " not allowed by ACL"};

  if (builtin) return PassedToBuiltinGroup{std::string(builtin->group), std::string(builtin->command)};
  return PassedToApplication{std::string(fullName)};
}

}  // namespace quorvin::shell
