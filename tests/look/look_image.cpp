/*
 * Loads a PNG into an owned pixbuf, reads single bytes or luminance from it, and compares pictures
 * in two ways: a count of pixels differing beyond a tolerance, and a high percentile of horizontal
 * luminance steps as a measure of sharpness.
 */
#include "tests/look/look_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace quorvin::tests {

LookImage::LookImage(const std::filesystem::path& file) {
  g_autoptr(GError) error = nullptr;
  pixels_ = shell::GObjectOwner<GdkPixbuf>::adopt(gdk_pixbuf_new_from_file(file.c_str(), &error));
  // The loader may fail without setting an error, hence the fallback text.
  if (!pixels_)
    throw std::runtime_error("cannot read " + file.string() + ": " + (error ? error->message : "unknown error"));
}

int LookImage::width() const { return gdk_pixbuf_get_width(pixels_.get()); }
int LookImage::height() const { return gdk_pixbuf_get_height(pixels_.get()); }

int LookImage::channel(int x, int y, int which) const {
  const guint8* row =
      gdk_pixbuf_read_pixels(pixels_.get()) + static_cast<std::ptrdiff_t>(y) * gdk_pixbuf_get_rowstride(pixels_.get());
  // The byte sits at y times the rowstride plus x times the channel count plus which; with 4
  // channels, x=2 and which=1 give byte 9 of the row.
  return row[x * gdk_pixbuf_get_n_channels(pixels_.get()) + which];
}

double LookImage::luminance(int x, int y) const {
  return 0.299 * channel(x, y, 0) + 0.587 * channel(x, y, 1) + 0.114 * channel(x, y, 2);
}

long differingPixels(const LookImage& a, const LookImage& b, int tolerance) {
  // Pictures of different sizes count as differing everywhere.
  if (a.width() != b.width() || a.height() != b.height()) return static_cast<long>(a.width()) * a.height();
  long count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int which = 0; which < 3; ++which)
        if (std::abs(a.channel(x, y, which) - b.channel(x, y, which)) > tolerance) {
          ++count;
          // A pixel counts once, however many of its channels differ.
          break;
        }
  return count;
}

double edgeStrength(const LookImage& image, Area area) {
  if (area.x < 0 || area.y < 0 || area.width < 2 || area.height < 1 || area.x + area.width > image.width() ||
      area.y + area.height > image.height())
    throw std::runtime_error("the area lies outside the picture");
  std::vector<double> steps;
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x + 1 < area.x + area.width; ++x)
      steps.push_back(std::abs(image.luminance(x + 1, y) - image.luminance(x, y)));
  // With 100 steps the rank is 0.99 times 99, 98.01, truncated to index 98.
  const auto rank = steps.begin() + static_cast<std::ptrdiff_t>(0.99 * static_cast<double>(steps.size() - 1));
  std::nth_element(steps.begin(), rank, steps.end());
  return *rank;
}

}  // namespace quorvin::tests
