#pragma once

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "shell/access/command_source.h"
#include "shell/access/granted_command_table.h"
#include "shell/access/page_origin.h"
#include "shell/access/permission_catalogue.h"

namespace quorvin::shell {

// The data of the command gate: the catalogue of the built-in groups, kept as handed over, and
// the granted commands. It never changes after construction.
class AccessAuthority {
 public:
  AccessAuthority(PermissionCatalogue catalogue, GrantedCommandTable granted);

  // The grants that let `source`, showing a page of `origin`, run the command with this full
  // name. Empty when the command is denied outright, has no grant, or no grant applies.
  std::vector<std::reference_wrapper<const CommandGrant>> matchingGrants(std::string_view command,
                                                                         const CommandSource& source,
                                                                         const PageOrigin& origin) const;
  // Whether matchingGrants would give anything; allocates nothing.
  bool isGranted(std::string_view command, const CommandSource& source, const PageOrigin& origin) const;

  // Whether the application's own commands from local pages are checked too.
  bool appHasAccessList() const noexcept { return appHasAccessList_; }

  const PermissionCatalogue& catalogue() const noexcept { return catalogue_; }

 private:
  struct ScopeData {
    std::map<ScopeKey, CommandScope> commandScopes;
    TextMap<CommandScope> globalScopes;
  };

  const std::vector<CommandGrant>* grantsToCheck(std::string_view command) const;

  PermissionCatalogue catalogue_;
  TextMap<std::vector<CommandGrant>> allowedCommands_;
  TextMap<std::vector<CommandGrant>> deniedCommands_;
  ScopeData scopes_;
  bool appHasAccessList_;
};

}  // namespace quorvin::shell
