#pragma once

#include <gtk/gtk.h>

namespace quorvin::shell::gtk {

// Makes the window draw what was invalidated as soon as the main loop is free, instead of on the
// next tick of GTK's frame clock, where that clock is a free-running timer: on X11 with no window
// manager that paces drawing (one that speaks _NET_WM_FRAME_DRAWN). Elsewhere the clock is left
// to pace the window. Decided when the window is realized.
void drawFramesOnArrival(GtkWindow* window);

// Whether something other than GTK's own timer paces the screen's drawing: any display but X11,
// and X11 with a window manager that speaks _NET_WM_FRAME_DRAWN.
bool framesArePacedForScreen(GdkScreen* screen);

}  // namespace quorvin::shell::gtk
