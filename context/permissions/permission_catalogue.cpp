// PLACEHOLDER: the access helper replaces this file.
#include "context/permissions/permission_catalogue.h"

namespace quorvin::context {

PermissionCatalogue buildPermissionCatalogue() { return {}; }

}  // namespace quorvin::context
