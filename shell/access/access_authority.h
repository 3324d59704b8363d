#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "context/permissions/granted_command_table.h"
#include "context/permissions/permission_catalogue.h"
#include "shell/access/command_source.h"
#include "shell/access/page_origin.h"

namespace quorvin::shell {

// The data of the command gate: the catalogue of the built-in groups, kept as handed over, and
// the granted commands. It never changes after construction.
class AccessAuthority {
 public:
  AccessAuthority(context::PermissionCatalogue catalogue, context::GrantedCommandTable granted);

  // The grants that let `source`, showing a page of `origin`, run the command with this full
  // name. Empty when the command is denied outright, has no grant, or no grant applies.
  std::vector<std::reference_wrapper<const context::CommandGrant>> matchingGrants(std::string_view command,
                                                                                  const CommandSource& source,
                                                                                  const PageOrigin& origin) const;
  // Whether matchingGrants would give anything; allocates nothing.
  bool isGranted(std::string_view command, const CommandSource& source, const PageOrigin& origin) const;

  // Whether the application's own commands from local pages are checked too.
  bool appHasAccessList() const noexcept { return appHasAccessList_; }

  const context::PermissionCatalogue& catalogue() const noexcept { return catalogue_; }

 private:
  struct ScopeData {
    std::map<context::ScopeKey, context::CommandScope> commandScopes;
    context::TextMap<context::CommandScope> globalScopes;
  };

  const std::vector<context::CommandGrant>* grantsToCheck(std::string_view command) const;

  context::PermissionCatalogue catalogue_;
  context::TextMap<std::vector<context::CommandGrant>> allowedCommands_;
  context::TextMap<std::vector<context::CommandGrant>> deniedCommands_;
  ScopeData scopes_;
  bool appHasAccessList_;
};

}  // namespace quorvin::shell
