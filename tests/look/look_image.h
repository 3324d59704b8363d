#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <filesystem>
#include <string>

#include "shell/gobject_owner.h"

namespace quorvin::tests {

struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  Area inset(int by) const { return {x + by, y + by, width - 2 * by, height - 2 * by}; }
};

// A photographed window, read from a PNG file.
class LookImage {
 public:
  explicit LookImage(const std::filesystem::path& file);
  LookImage(const LookImage&) = delete;
  LookImage& operator=(const LookImage&) = delete;

  int width() const;
  int height() const;
  // 0 to 255.
  double luminance(int x, int y) const;
  int channel(int x, int y, int which) const;

 private:
  shell::GObjectOwner<GdkPixbuf> pixels_;
};

// Pixels where some colour channel of the two pictures differs by more than `tolerance`.
long differingPixels(const LookImage& a, const LookImage& b, int tolerance);

// How sharp the drawing inside the area is: the 99th percentile of the luminance step between
// horizontal neighbours. Glyph edges and stripes give tens to hundreds; a blurred backdrop gives
// a few at most.
double edgeStrength(const LookImage& image, Area area);

}  // namespace quorvin::tests
