/*
 * Photographs a fixed rectangle of the root window through MIT-SHM: the constructor makes a
 * shared-memory XImage and attaches it to the server, and each grab has the server fill it, then
 * copies it row by row into a ScreenImage as 0xRRGGBB values. Segment owns the X and System V
 * resources and is created first, so a throw partway through the constructor still frees whatever
 * had been made.
 */
#include "bench/common/screen_capture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <stdexcept>

namespace quorvin::bench {

// The XImage and the System V segment behind it, released in the reverse order of creation.
struct ScreenCapture::Segment {
  Display* display = nullptr;
  XShmSegmentInfo info{};
  XImage* image = nullptr;
  bool attached = false;

  ~Segment() {
    if (attached) XShmDetach(display, &info);
    if (image) XDestroyImage(image);
    // (char*)-1 is shmat's failure value, so only a real mapping is detached.
    if (info.shmaddr && info.shmaddr != reinterpret_cast<char*>(-1)) shmdt(info.shmaddr);
  }
};

ScreenCapture::ScreenCapture(Display* display, Rect area)
    : display_(display), area_(area), segment_(std::make_unique<Segment>()) {
  if (area.width <= 0 || area.height <= 0) throw std::runtime_error("empty screen area");
  const int screen = DefaultScreen(display);
  auto& segment = *segment_;
  segment.display = display;
  // No data is given: the image's memory is the shared segment mapped below.
  segment.image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                  nullptr, &segment.info, area.width, area.height);
  if (!segment.image || segment.image->bits_per_pixel != 32)
    throw std::runtime_error("the screen is not 24-bit colour in 32-bit pixels");
  segment.info.shmid =
      shmget(IPC_PRIVATE, static_cast<std::size_t>(segment.image->bytes_per_line) * area.height, IPC_CREAT | 0600);
  if (segment.info.shmid < 0) throw std::runtime_error("shmget failed");
  segment.info.shmaddr = segment.image->data = static_cast<char*>(shmat(segment.info.shmid, nullptr, 0));
  // Marked for removal now: the segment goes away with the last detach, even after a crash.
  shmctl(segment.info.shmid, IPC_RMID, nullptr);
  if (segment.info.shmaddr == reinterpret_cast<char*>(-1)) throw std::runtime_error("shmat failed");
  segment.info.readOnly = False;
  // Only after the server attaches the segment can XShmGetImage write into it.
  if (!XShmAttach(display, &segment.info)) throw std::runtime_error("XShmAttach failed");
  segment.attached = true;
}

ScreenCapture::~ScreenCapture() = default;

void ScreenCapture::grab(ScreenImage& into) {
  auto* image = segment_->image;
  if (!XShmGetImage(display_, DefaultRootWindow(display_), image, area_.x, area_.y, AllPlanes))
    throw std::runtime_error("XShmGetImage failed");
  into.width = area_.width;
  into.height = area_.height;
  // Resizing to the same size keeps the buffer, so polling with one ScreenImage does not
  // reallocate.
  into.pixels.resize(static_cast<std::size_t>(area_.width) * area_.height);
  for (int row = 0; row < area_.height; ++row) {
    // Rows step by bytes_per_line rather than width × 4, because the server may pad rows.
    const auto* source = reinterpret_cast<const std::uint32_t*>(image->data + row * image->bytes_per_line);
    auto* target = into.pixels.data() + static_cast<std::size_t>(row) * area_.width;
    // The mask drops the top byte of each 32-bit pixel and keeps red, green and blue.
    for (int column = 0; column < area_.width; ++column) target[column] = source[column] & 0xffffffu;
  }
}

ScreenImage ScreenCapture::grab() {
  ScreenImage image;
  grab(image);
  return image;
}

}  // namespace quorvin::bench
