/*
 * Wraps an RGBA image's pixels in a GdkPixbuf without copying them. It first checks that the byte
 * count equals width × height × 4 and that the sizes fit gdk-pixbuf's int parameters.
 */
#include "shell/gtk/window_icon.h"

#include <cstdint>
#include <limits>
#include <string>

namespace quorvin::shell::gtk {

std::expected<GObjectOwner<GdkPixbuf>, Error> pixbufOver(const Image& image) {
  const auto pixels = image.bytes();
  // Computed in 64 bits so width × height × 4 cannot wrap for 32-bit dimensions. The width limit
  // of INT_MAX / 4 keeps the row stride, width × 4, within int.
  const std::uint64_t expected = std::uint64_t{image.width} * image.height * 4;
  if (image.width == 0 || image.height == 0 || pixels.size() != expected ||
      image.width > std::numeric_limits<int>::max() / 4 || image.height > std::numeric_limits<int>::max())
    return std::unexpected(Error{"the window icon holds " + std::to_string(pixels.size()) + " bytes for " +
                                 std::to_string(image.width) + " x " + std::to_string(image.height) + " RGBA pixels"});
  const int width = static_cast<int>(image.width);
  // No destroy function is given, so the pixbuf never frees the bytes. Rows are packed at 4 bytes
  // per pixel, with alpha, 8 bits per sample.
  return GObjectOwner<GdkPixbuf>::adopt(gdk_pixbuf_new_from_data(
      pixels.data(), GDK_COLORSPACE_RGB, TRUE, 8, width, static_cast<int>(image.height), width * 4, nullptr, nullptr));
}

}  // namespace quorvin::shell::gtk
