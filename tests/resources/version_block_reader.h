#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvin::tests {

// One node of a version resource: VS_VERSIONINFO, StringFileInfo, a string table, a string,
// VarFileInfo or a Var, each with its key, its value and its children.
struct VersionNode {
  std::u16string key;
  bool isText;  // a text value (its length counts UTF-16 units) or binary
  std::vector<std::byte> value;
  std::vector<VersionNode> children;

  // The text value up to its terminating NUL.
  std::u16string text() const;
};

// Parses a whole version resource. Throws when a node runs past its parent or the data.
VersionNode readVersionBlock(std::span<const std::byte> block);

}  // namespace quorvin::tests
