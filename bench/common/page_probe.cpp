#include "bench/common/page_probe.h"

#include <algorithm>
#include <cstdlib>

namespace quorvin::bench {
namespace {

int brightest(Rgb pixel) { return std::max({pixel.red, pixel.green, pixel.blue}); }
int darkest(Rgb pixel) { return std::min({pixel.red, pixel.green, pixel.blue}); }

// #a8edea to #fed6e3 and the blends of its anti-aliased edges: light and visibly tinted, which
// tells it apart from a white or light grey window that has not drawn the page yet.
bool isHeadingGradient(Rgb pixel) {
  return pixel.red >= 150 && pixel.green >= 200 && pixel.blue >= 205 && brightest(pixel) - darkest(pixel) >= 15;
}

bool isWhiteLabel(Rgb pixel) { return darkest(pixel) >= 240; }

bool isDarkBackground(Rgb pixel) { return brightest(pixel) <= 110; }

// The focus border is #64dfdf, drawn opaque.
bool isFocusCyan(Rgb pixel) {
  return std::abs(pixel.red - 0x64) <= 24 && std::abs(pixel.green - 0xdf) <= 24 && std::abs(pixel.blue - 0xdf) <= 24;
}

// The box is far wider than anything else drawn in that cyan (the clock's digits, the button's
// gradient, the current character's mark).
constexpr int minimumBorderRun = 200;
constexpr int channelTolerance = 24;

}  // namespace

bool showsPaintedPage(const ScreenImage& window) {
  long heading = 0, white = 0, dark = 0;
  for (int y = 0; y < window.height; ++y)
    for (int x = 0; x < window.width; ++x) {
      const Rgb pixel = window.at(x, y);
      heading += isHeadingGradient(pixel);
      white += isWhiteLabel(pixel);
      dark += isDarkBackground(pixel);
    }
  const long all = static_cast<long>(window.width) * window.height;
  return dark * 2 > all && heading >= 150 && white >= 100;
}

std::optional<Rect> findFocusedTextBox(const ScreenImage& window) {
  int top = -1, bottom = -1, left = 0, right = 0;
  for (int y = 0; y < window.height; ++y) {
    int runStart = 0, bestStart = 0, bestLength = 0;
    for (int x = 0; x <= window.width; ++x) {
      if (x < window.width && isFocusCyan(window.at(x, y))) continue;
      if (x - runStart > bestLength) {
        bestLength = x - runStart;
        bestStart = runStart;
      }
      runStart = x + 1;
    }
    if (bestLength < minimumBorderRun) continue;
    if (top < 0) {
      top = y;
      left = bestStart;
      right = bestStart + bestLength;
    }
    bottom = y;
  }
  // Both edges are 2 px thick, so a real box has rows of border at least 20 px apart.
  if (top < 0 || bottom - top < 20) return std::nullopt;
  constexpr int inset = 3;
  return Rect{left, top + inset, right - left, bottom - top - 2 * inset};
}

ImageChange compareImages(const ScreenImage& before, const ScreenImage& after) {
  ImageChange change;
  int minimumX = before.width, maximumX = -1;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x) {
      const Rgb a = before.at(x, y), b = after.at(x, y);
      if (std::abs(a.red - b.red) > channelTolerance || std::abs(a.green - b.green) > channelTolerance ||
          std::abs(a.blue - b.blue) > channelTolerance) {
        ++change.changedPixels;
        minimumX = std::min(minimumX, x);
        maximumX = std::max(maximumX, x);
      }
    }
  change.boundingWidth = maximumX < 0 ? 0 : maximumX - minimumX + 1;
  return change;
}

}  // namespace quorvin::bench
