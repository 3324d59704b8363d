#pragma once

#include <string_view>

namespace quorvin::shell {

// Whether `text` matches `pattern`, in which "*" stands for any run of characters (none
// included) and "?" for exactly one character; every other byte stands for itself. Works on
// any bytes, allocates nothing and takes time proportional to the product of the lengths.
bool matchesWildcard(std::string_view pattern, std::string_view text) noexcept;

}  // namespace quorvin::shell
