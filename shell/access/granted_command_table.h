#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/access/text_map.h"

namespace quorvin::shell {

using ScopeKey = std::uint64_t;

// What a scope allows and denies, as JSON values; the shell gives them meaning.
struct CommandScope {
  std::vector<JsonText> allowed;
  std::vector<JsonText> denied;
};

// A grant that applies to the application's own pages only.
struct LocalPagesOnly {};

// A grant that applies to remote pages whose address matches a wildcard pattern.
struct RemotePages {
  std::string addressPattern;
};

using GrantOrigin = std::variant<LocalPagesOnly, RemotePages>;

// One grant of a command to windows and pages. Patterns use "*" for any run of characters and
// "?" for any one character.
struct CommandGrant {
  std::optional<ScopeKey> scopeKey;
  std::vector<std::string> windowLabelPatterns;
  std::vector<std::string> pageLabelPatterns;
  GrantOrigin origin;
};

// The commands granted to windows and pages, keyed by full command name as the page sends it.
struct GrantedCommandTable {
  TextMap<std::vector<CommandGrant>> allowedCommands;
  TextMap<std::vector<CommandGrant>> deniedCommands;
  std::map<ScopeKey, CommandScope> commandScopes;
  // Keyed by command group name.
  TextMap<CommandScope> globalScopes;
  bool appHasAccessList = false;
};

}  // namespace quorvin::shell
