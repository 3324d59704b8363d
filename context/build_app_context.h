#pragma once

#include "context/asset_table.h"
#include "context/product.h"
#include "shell/app_context.h"

namespace quorvin::context {

// Assembles the application context from the program's constants and the given asset table.
// An exception from any step releases everything built so far.
shell::AppContext buildAppContext(AssetTable assets);

}  // namespace quorvin::context
