#pragma once
// PLACEHOLDER: the access helper replaces this file with the full record.

namespace quorvin::context {

struct GrantedCommandTable {
  bool appHasAccessList = false;
};

}  // namespace quorvin::context
