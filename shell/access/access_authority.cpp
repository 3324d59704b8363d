/*
 * Decides whether a command from a given page and window may run. The constructor splits the
 * granted command table into allowed, denied and scope maps. grantsToCheck picks the grant list
 * for a command and returns none when the command is denied. isGranted asks whether any grant fits
 * both the page's origin and its labels, while matchingGrants collects every grant that fits.
 */
#include "shell/access/access_authority.h"

#include <algorithm>
#include <variant>

#include "shell/access/wildcard_match.h"

namespace quorvin::shell {
namespace {

bool originMatches(const GrantOrigin& granted, const PageOrigin& origin) {
  // A remote-pages grant needs a remote origin whose address matches its wildcard pattern; any
  // other grant kind matches local origins only.
  if (const auto* remote = std::get_if<RemotePages>(&granted))
    return !origin.isLocal() && matchesWildcard(remote->addressPattern, origin.address());
  return origin.isLocal();
}

bool anyMatches(const std::vector<std::string>& patterns, std::string_view label) {
  return std::ranges::any_of(patterns, [label](const std::string& pattern) { return matchesWildcard(pattern, label); });
}

bool grantApplies(const CommandGrant& grant, const CommandSource& source, const PageOrigin& origin) {
  // The origin must match, and then a page-label pattern or a window-label pattern is enough; a
  // grant with both lists empty never applies.
  return originMatches(grant.origin, origin) && (anyMatches(grant.pageLabelPatterns, source.pageLabel) ||
                                                 anyMatches(grant.windowLabelPatterns, source.windowLabel));
}

}  // namespace

AccessAuthority::AccessAuthority(PermissionCatalogue catalogue, GrantedCommandTable granted)
    : catalogue_(std::move(catalogue)),
      allowedCommands_(std::move(granted.allowedCommands)),
      deniedCommands_(std::move(granted.deniedCommands)),
      scopes_{std::move(granted.commandScopes), std::move(granted.globalScopes)},
      appHasAccessList_(granted.appHasAccessList) {}

const std::vector<CommandGrant>* AccessAuthority::grantsToCheck(std::string_view command) const {
  // A denial wins over every grant.
  if (deniedCommands_.contains(command)) return nullptr;
  const auto allowed = allowedCommands_.find(command);
  return allowed == allowedCommands_.end() ? nullptr : &allowed->second;
}

std::vector<std::reference_wrapper<const CommandGrant>> AccessAuthority::matchingGrants(
    std::string_view command, const CommandSource& source, const PageOrigin& origin) const {
  std::vector<std::reference_wrapper<const CommandGrant>> matching;
  if (const auto* grants = grantsToCheck(command))
    for (const auto& grant : *grants)
      if (grantApplies(grant, source, origin)) matching.emplace_back(grant);
  return matching;
}

bool AccessAuthority::isGranted(std::string_view command, const CommandSource& source, const PageOrigin& origin) const {
  const auto* grants = grantsToCheck(command);
  return grants && std::ranges::any_of(*grants, [&](const auto& grant) { return grantApplies(grant, source, origin); });
}

}  // namespace quorvin::shell
