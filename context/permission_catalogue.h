#pragma once

#include "shell/access/permission_catalogue.h"

namespace quorvin::context {

// The catalogue of the shell's built-in command groups, built from the program's constants.
shell::PermissionCatalogue buildPermissionCatalogue();

}  // namespace quorvin::context
