/*
 * Defines a 32 by 32 icon whose pixels are computed at compile time, with every four-byte RGBA
 * pixel set to the single icon colour.
 */
#pragma once

#include <array>
#include <cstdint>

#include "context/icon_colour.h"

namespace quorvin::context {

inline constexpr std::uint32_t defaultWindowIconSize = 32;

// 32 × 32 RGBA pixels, all of the icon colour, in constant data.
inline constexpr auto defaultWindowIconPixels = [] {
  // 32 × 32 × 4 gives 4096 bytes, and the loop steps four at a time, once per pixel.
  std::array<std::uint8_t, defaultWindowIconSize * defaultWindowIconSize * 4> pixels{};
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = defaultWindowIconColour.red;
    pixels[i + 1] = defaultWindowIconColour.green;
    pixels[i + 2] = defaultWindowIconColour.blue;
    pixels[i + 3] = defaultWindowIconColour.alpha;
  }
  return pixels;
}();

}  // namespace quorvin::context
