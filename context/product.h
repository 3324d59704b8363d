#pragma once

#include <string_view>

namespace quorvin::context {

// The product's name and version, as the configuration, the window and the package carry them.
inline constexpr std::string_view productName = "Quorvin";
inline constexpr std::string_view versionText = "1.0.0";

}  // namespace quorvin::context
