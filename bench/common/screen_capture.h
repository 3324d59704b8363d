#pragma once

#include "bench/common/x_display.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvin::bench {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// A copy of what a screen rectangle showed at one moment, 0xRRGGBB per pixel.
struct ScreenImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  Rgb at(int x, int y) const {
    const auto value = pixels[static_cast<std::size_t>(y) * width + x];
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
  }
};

// Reads one rectangle of the root window, through shared memory so that polling it every
// millisecond costs the X server (which also draws the window under test) little.
class ScreenCapture {
 public:
  ScreenCapture(Display* display, Rect area);
  ~ScreenCapture();
  ScreenCapture(const ScreenCapture&) = delete;
  ScreenCapture& operator=(const ScreenCapture&) = delete;

  void grab(ScreenImage& into);
  ScreenImage grab();
  const Rect& area() const { return area_; }

 private:
  struct Segment;
  Display* display_;
  Rect area_;
  std::unique_ptr<Segment> segment_;
};

}  // namespace quorvin::bench
