#pragma once

#include <cstdint>

namespace quorvin::context {

struct Rgba {
  std::uint8_t red, green, blue, alpha;
};

// The one colour of the window icon and of the executable's icon image.
inline constexpr Rgba defaultWindowIconColour{100, 180, 220, 255};

}  // namespace quorvin::context
