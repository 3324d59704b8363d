#pragma once

#include "context/app_context.h"
#include "context/asset_table.h"

namespace quorvin::context {

inline constexpr std::string_view productName = "Quorvin";
inline constexpr std::string_view versionText = "1.0.0";

// Assembles the application context from the program's constants and the given asset table.
// An exception from any step releases everything built so far.
AppContext buildAppContext(AssetTable assets);

}  // namespace quorvin::context
