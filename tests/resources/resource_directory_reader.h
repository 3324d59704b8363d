#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorvin::tests {

// Resource types by number.
inline constexpr std::uint32_t resourceTypeIcon = 3;
inline constexpr std::uint32_t resourceTypeIconGroup = 14;
inline constexpr std::uint32_t resourceTypeVersion = 16;
inline constexpr std::uint32_t resourceTypeManifest = 24;

struct Resource {
  std::uint32_t type;
  std::uint32_t id;
  std::uint32_t language;
  std::vector<std::byte> data;

  bool operator==(const Resource&) const = default;
};

// The resources of the .rsrc section of a COFF object (the resource compiler's output), in the
// order of the resource directory. Throws on a malformed file or on a resource with a name
// instead of a number.
std::vector<Resource> readObjectResources(std::span<const std::byte> object);

// The same for the resource directory of a linked PE image.
std::vector<Resource> readImageResources(std::span<const std::byte> image);

}  // namespace quorvin::tests
