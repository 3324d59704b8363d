// Where a window draws an invalidated region: at once when frames are drawn on arrival, on the frame clock's
// tick without it, and never on arrival where a window manager paces the frames.
#include "shell/gtk/frames_on_arrival.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
// After gtest: Xlib's macros (None, Bool) would rename gtest's own names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <memory>

namespace quorvin::shell::gtk {
namespace {

struct DrawWatch {
  bool inClockPaint = false;
  int draws = 0;
  int drawsOutsideTheClock = 0;
};

gboolean onDraw(GtkWidget*, cairo_t*, gpointer data) {
  auto& watch = *static_cast<DrawWatch*>(data);
  ++watch.draws;
  if (!watch.inClockPaint) ++watch.drawsOutsideTheClock;
  return FALSE;
}

template <typename Done>
bool iterateUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
  }
  return true;
}

enum class Drawing { onArrival, clock };

// Redraws a shown window once and tells whether that redraw happened outside the clock's paint.
bool redrawsOutsideTheClock(Drawing drawing) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 100);
  gtk_container_add(GTK_CONTAINER(window), area);
  if (drawing == Drawing::onArrival) drawFramesOnArrival(GTK_WINDOW(window));
  DrawWatch watch;
  g_signal_connect(area, "draw", G_CALLBACK(onDraw), &watch);
  gtk_widget_show_all(window);
  EXPECT_TRUE(iterateUntil([&] { return watch.draws > 0; })) << "the window was never drawn";

  GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(window));
  g_signal_connect_swapped(clock, "before-paint", G_CALLBACK(+[](DrawWatch* w) { w->inClockPaint = true; }), &watch);
  g_signal_connect_swapped(clock, "after-paint", G_CALLBACK(+[](DrawWatch* w) { w->inClockPaint = false; }), &watch);
  watch = DrawWatch{};
  gtk_widget_queue_draw(area);
  EXPECT_TRUE(iterateUntil([&] { return watch.draws > 0; })) << "the redraw never came";
  g_signal_handlers_disconnect_by_data(clock, &watch);
  gtk_widget_destroy(window);
  return watch.drawsOutsideTheClock == watch.draws;
}

TEST(FramesOnArrival, DrawsAtOnceWithoutAWindowManagerThatPacesFrames) {
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  EXPECT_FALSE(framesArePacedForScreen(gdk_screen_get_default()));
  EXPECT_TRUE(redrawsOutsideTheClock(Drawing::onArrival));
  EXPECT_FALSE(redrawsOutsideTheClock(Drawing::clock));
}

// The properties by which a window manager announces itself and what it supports.
void announceWindowManagerWithFrameDrawn(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Window check = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  const Atom supportingCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  for (const Window on : {root, check})
    XChangeProperty(display, on, supportingCheck, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  const Atom supported[] = {XInternAtom(display, "_NET_WM_FRAME_DRAWN", False)};
  XChangeProperty(display, root, XInternAtom(display, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(supported), 1);
  XSync(display, False);
}

TEST(FramesOnArrival, LeavesPacingToAWindowManagerThatSpeaksFrameDrawn) {
  // A second connection holds the announcement for as long as the test runs.
  const std::unique_ptr<Display, int (*)(Display*)> manager(XOpenDisplay(nullptr), XCloseDisplay);
  ASSERT_TRUE(manager);
  announceWindowManagerWithFrameDrawn(manager.get());
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  EXPECT_TRUE(framesArePacedForScreen(gdk_screen_get_default()));
}

}  // namespace
}  // namespace quorvin::shell::gtk
