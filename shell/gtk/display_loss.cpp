/*
 * Turns a broken X connection from a silent exit into a reported error while a DisplayLossWatch
 * lives. The constructor installs a global I/O error handler that returns and registers
 * onConnectionLost as the display's exit handler, and the destructor restores both.
 */
#include "shell/gtk/display_loss.h"

#include <gdk/gdkx.h>

#include <string>

namespace quorvin::shell::gtk {
namespace {

// GDK's own handler ends the process; returning hands over to the display's exit handler.
int continueToExitHandler(Display*) { return 0; }

// Null for a null or non-X11 display, so the constructor and destructor then do nothing.
Display* xlibDisplay(GdkDisplay* display) {
  return display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(GdkDisplay* display, Lost lost) : display_(display), lost_(std::move(lost)) {
  Display* xlib = xlibDisplay(display_);
  if (!xlib) return;
  previousHandler_ = XSetIOErrorHandler(continueToExitHandler);
  // The watch's address is the callback data, so it must stay put while registered; copying is
  // deleted.
  XSetIOErrorExitHandler(xlib, &DisplayLossWatch::onConnectionLost, this);
}

DisplayLossWatch::~DisplayLossWatch() {
  Display* xlib = xlibDisplay(display_);
  if (!xlib) return;
  XSetIOErrorExitHandler(xlib, nullptr, nullptr);  // Xlib's default: exit
  XSetIOErrorHandler(previousHandler_);
}

void DisplayLossWatch::onConnectionLost(Display* display, void* data) {
  auto& watch = *static_cast<DisplayLossWatch*>(data);
  // Set before lost_ runs, so connectionLost() is already true inside that call.
  watch.connectionLost_ = true;
  watch.lost_(Error{"the connection to the display \"" + std::string(DisplayString(display)) + "\" was lost"});
}

}  // namespace quorvin::shell::gtk
