#pragma once
// PLACEHOLDER: the access helper replaces this file; keep the constructor's shape.

#include "context/permissions/granted_command_table.h"
#include "context/permissions/permission_catalogue.h"

namespace quorvin::shell {

class AccessAuthority {
 public:
  AccessAuthority(context::PermissionCatalogue catalogue, context::GrantedCommandTable granted)
      : catalogue_(std::move(catalogue)), granted_(std::move(granted)) {}

 private:
  context::PermissionCatalogue catalogue_;
  context::GrantedCommandTable granted_;
};

}  // namespace quorvin::shell
