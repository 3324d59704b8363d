#include "shell/gtk/frames_on_arrival.h"

#include <gdk/gdkx.h>

namespace quorvin::shell::gtk {
namespace {

// GTK 3 draws a web view's new frame on the next tick of the window's frame clock. On X11 without a
// frame-pacing window manager that clock is a free-running 60 Hz timer, so each frame waits for it,
// and the engine starts its next frame only once this one is drawn. Figures: bench/PERFORMANCE.md.
// gdk_window_process_updates is how GTK 3 draws outside its clock; it leaves frozen windows alone.

// Looked up once: the handler runs for every invalidation, several times a frame.
GQuark drawPendingQuark() {
  static const GQuark quark = g_quark_from_static_string("quorvin-draw-pending");
  return quark;
}

gboolean drawPending(gpointer data) {
  auto* window = static_cast<GdkWindow*>(data);
  g_object_set_qdata(G_OBJECT(window), drawPendingQuark(), nullptr);
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gdk_window_process_updates(window, TRUE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  return G_SOURCE_REMOVE;
}

// Ahead of GTK's own redraw priority, so that the drawing happens before the clock would.
constexpr int arrivalDrawPriority = GDK_PRIORITY_REDRAW - 10;

void onInvalidated(GdkWindow* window, cairo_region_t*) {
  if (g_object_get_qdata(G_OBJECT(window), drawPendingQuark())) return;
  g_object_set_qdata(G_OBJECT(window), drawPendingQuark(), GINT_TO_POINTER(TRUE));
  g_idle_add_full(arrivalDrawPriority, drawPending, g_object_ref(window), g_object_unref);
}

void onRealized(GtkWidget* widget, gpointer) {
  GdkWindow* window = gtk_widget_get_window(widget);
  if (!framesArePacedForScreen(gdk_window_get_screen(window))) gdk_window_set_invalidate_handler(window, onInvalidated);
}

}  // namespace

bool framesArePacedForScreen(GdkScreen* screen) {
  if (!GDK_IS_X11_SCREEN(screen)) return true;
  return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN"));
}

void drawFramesOnArrival(GtkWindow* window) {
  if (gtk_widget_get_realized(GTK_WIDGET(window)))
    onRealized(GTK_WIDGET(window), nullptr);
  else
    g_signal_connect(window, "realize", G_CALLBACK(onRealized), nullptr);
}

}  // namespace quorvin::shell::gtk
