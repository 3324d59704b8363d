#pragma once

#include <gdk/gdk.h>

#include <functional>

#include "shell/error.h"

// Xlib's display, declared here so that Xlib's macros stay out of this header.
struct _XDisplay;

namespace quorvin::shell::gtk {

// Xlib answers a broken connection to the X server (the server ended, the network went) by ending
// the process with exit code 1 and no word. While this watch lives, `lost` gets an error that
// names the display instead, and the process goes on, so that the application can end its run as
// a failure. Does nothing on other displays than X11.
class DisplayLossWatch {
 public:
  using Lost = std::function<void(Error)>;

  DisplayLossWatch(GdkDisplay* display, Lost lost);
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;
  // Gives the display back to Xlib's own handling.
  ~DisplayLossWatch();

  // Once the connection is lost, Xlib's lock on the display is left unbalanced: anything that
  // still uses the display, such as destroying a window, waits for it forever.
  bool connectionLost() const noexcept { return connectionLost_; }

 private:
  static void onConnectionLost(_XDisplay* display, void* watch);

  GdkDisplay* display_;
  Lost lost_;
  bool connectionLost_ = false;
  int (*previousHandler_)(_XDisplay*) = nullptr;
};

}  // namespace quorvin::shell::gtk
