#include "bench/common/x_display.h"

#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>

namespace quorvin::bench {
namespace {

// Windows come and go while the tools walk the tree (a browser makes and drops many); a request
// on one that has just gone fails harmlessly instead of ending the tool, as Xlib's default would.
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

DisplayHandle openDisplay() {
  XSetErrorHandler(ignoreError);
  DisplayHandle display{XOpenDisplay(nullptr)};
  if (!display) throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
  int event = 0, error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor))
    throw std::runtime_error("the X server has no XTest extension");
  if (!XShmQueryExtension(display.get())) throw std::runtime_error("the X server has no MIT-SHM extension");
  return display;
}

}  // namespace quorvin::bench
