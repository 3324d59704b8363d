#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

namespace quorvin::tests {

// The whole file; throws with the path in the message when it cannot be read.
std::vector<std::byte> readFileBytes(const std::filesystem::path& path);

}  // namespace quorvin::tests
