/*
 * Handles Ctrl with plus, minus or 0, and Ctrl with the scroll wheel, on a web view by changing
 * its zoom level: each step multiplies or divides the level by 1.1, within 0.3 to 5. Both handlers
 * return TRUE only when they used the event, so any other key or scroll goes on to the page.
 */
#include "shell/gtk/zoom_keys.h"

#include <algorithm>

namespace quorvin::shell::gtk {
namespace {

constexpr double zoomStep = 1.1;
constexpr double smallestZoom = 0.3;
constexpr double largestZoom = 5.0;

void zoomBy(WebKitWebView* view, double factor) {
  // Steps multiply, so ten steps in from 1.0 give about 2.59; a step from 4.8 gives 5.0 rather
  // than 5.28.
  const double level = std::clamp(webkit_web_view_get_zoom_level(view) * factor, smallestZoom, largestZoom);
  webkit_web_view_set_zoom_level(view, level);
}

bool withControlOnly(guint state) {
  // Masking with GTK's default accelerator modifiers drops other state bits before the comparison.
  // Ctrl+Shift therefore passes, while Ctrl+Alt fails.
  const auto modifiers = state & gtk_accelerator_get_default_mod_mask();
  return (modifiers & ~GDK_SHIFT_MASK) == GDK_CONTROL_MASK;  // Shift is part of "+" on many layouts
}

gboolean onKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer) {
  if (!withControlOnly(event->state)) return FALSE;
  auto* view = WEBKIT_WEB_VIEW(widget);
  switch (event->keyval) {
    case GDK_KEY_plus:
    // GDK_KEY_equal covers the unshifted key that carries plus on layouts where plus needs Shift.
    case GDK_KEY_equal:
    case GDK_KEY_KP_Add:
      zoomBy(view, zoomStep);
      return TRUE;
    case GDK_KEY_minus:
    case GDK_KEY_KP_Subtract:
      zoomBy(view, 1 / zoomStep);
      return TRUE;
    case GDK_KEY_0:
    case GDK_KEY_KP_0:
      webkit_web_view_set_zoom_level(view, 1.0);
      return TRUE;
    default:
      return FALSE;
  }
}

gboolean onScroll(GtkWidget* widget, GdkEventScroll* event, gpointer) {
  if (!withControlOnly(event->state)) return FALSE;
  double deltaX = 0, deltaY = 0;
  // Discrete wheel steps give ±1 and a smooth scroll gives its own deltas. A purely horizontal
  // scroll leaves deltaY at 0, so it is passed on.
  if (event->direction == GDK_SCROLL_UP) deltaY = -1;
  if (event->direction == GDK_SCROLL_DOWN) deltaY = 1;
  if (event->direction == GDK_SCROLL_SMOOTH)
    gdk_event_get_scroll_deltas(reinterpret_cast<GdkEvent*>(event), &deltaX, &deltaY);
  if (deltaY == 0) return FALSE;
  // A negative delta, scrolling up, zooms in.
  zoomBy(WEBKIT_WEB_VIEW(widget), deltaY < 0 ? zoomStep : 1 / zoomStep);
  return TRUE;
}

}  // namespace

void enableZoomHotKeys(WebKitWebView* view) {
  g_signal_connect(view, "key-press-event", G_CALLBACK(onKeyPress), nullptr);
  g_signal_connect(view, "scroll-event", G_CALLBACK(onScroll), nullptr);
}

}  // namespace quorvin::shell::gtk
