#pragma once

#include "context/app_context.h"
#include "context/asset_table.h"
#include "context/product.h"

namespace quorvin::context {

// Assembles the application context from the program's constants and the given asset table.
// An exception from any step releases everything built so far.
AppContext buildAppContext(AssetTable assets);

}  // namespace quorvin::context
