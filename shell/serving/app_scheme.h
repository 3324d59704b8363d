#pragma once

#include <string_view>

namespace quorvin::shell {

// The shell serves the application's own pages over this scheme, from memory.
inline constexpr std::string_view appScheme = "quorvin";
inline constexpr std::string_view appOrigin = "quorvin://localhost";

}  // namespace quorvin::shell
