#pragma once

#include <X11/Xlib.h>

#include <memory>

namespace quorvin::bench {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The display that DISPLAY names, with the XTest and MIT-SHM extensions the tools rely on;
// throws std::runtime_error when either is missing.
DisplayHandle openDisplay();

// A rectangle in root-window coordinates.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace quorvin::bench
