/*
 * Turns a window's settings into GTK calls. applyGeometry rounds the logical size and position
 * into a Rectangle; when overflow prevention is set, preventOverflow shrinks and moves that
 * rectangle into a monitor's work area. The function then applies the size, then the minimum and
 * maximum limits through applySizeLimits, and last the position or centring. Every size and
 * coordinate is rounded and clamped to the 16-bit range first.
 */
#include "shell/gtk/window_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

namespace quorvin::shell::gtk {
namespace {

// X sizes are 16-bit.
constexpr int largestSize = std::numeric_limits<std::int16_t>::max();

// Rounds to the nearest integer and clamps: 1920.6 gives 1921, -3 gives 0 and 1e9 gives 32767.
// coordinate also allows values down to -32767, for places left of or above the origin.
int pixels(double logical) { return static_cast<int>(std::clamp(std::lround(logical), 0L, long{largestSize})); }
int coordinate(double logical) {
  return static_cast<int>(std::clamp(std::lround(logical), long{-largestSize}, long{largestSize}));
}

struct Rectangle {
  int x, y, width, height;
};

// Fits the window into the work area of its monitor, leaving the margin free.
void preventOverflow(GtkWindow* window, const OverflowPrevention& prevention, Rectangle& place, bool positioned) {
  // prevention holds either a margin or a bool; false turns fitting off, and true fits the window
  // with no margin.
  const auto* margin = std::get_if<OverflowMargin>(&prevention);
  if (!margin && !std::get<bool>(prevention)) return;

  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  // An unpositioned window is fitted to the primary monitor. Without one, the first monitor is
  // used; with no monitor at all, the rectangle is left as it is.
  GdkMonitor* monitor = positioned ? gdk_display_get_monitor_at_point(display, place.x, place.y)
                                   : gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);

  const int marginWidth = margin ? static_cast<int>(std::min<std::uint32_t>(margin->width, largestSize)) : 0;
  const int marginHeight = margin ? static_cast<int>(std::min<std::uint32_t>(margin->height, largestSize)) : 0;
  // The size is cut to the work area minus the margin, but never below 1: a 2000-wide window on a
  // 1920 work area with a 100 margin becomes 1820 wide.
  place.width = std::max(1, std::min(place.width, area.width - marginWidth));
  place.height = std::max(1, std::min(place.height, area.height - marginHeight));
  if (!positioned) return;
  // The upper bound takes max with area.x so clamp never gets a high below its low. When the space
  // is narrower than the window, x is pinned to area.x.
  place.x = std::clamp(place.x, area.x, std::max(area.x, area.x + area.width - marginWidth - place.width));
  place.y = std::clamp(place.y, area.y, std::max(area.y, area.y + area.height - marginHeight - place.height));
}

void applySizeLimits(GtkWindow* window, const WindowSettings& settings) {
  GdkGeometry geometry{};
  int hints = 0;
  if (settings.minimumWidth || settings.minimumHeight) {
    hints |= GDK_HINT_MIN_SIZE;
    // -1 leaves that side to the content's own minimum.
    geometry.min_width = settings.minimumWidth ? pixels(*settings.minimumWidth) : -1;
    geometry.min_height = settings.minimumHeight ? pixels(*settings.minimumHeight) : -1;
  }
  if (settings.maximumWidth || settings.maximumHeight) {
    hints |= GDK_HINT_MAX_SIZE;
    // Both max fields are sent together, so a side without its own maximum gets the 16-bit limit,
    // which leaves it effectively unlimited.
    geometry.max_width = settings.maximumWidth ? pixels(*settings.maximumWidth) : largestSize;
    geometry.max_height = settings.maximumHeight ? pixels(*settings.maximumHeight) : largestSize;
  }
  if (hints) gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

}  // namespace

void applyGeometry(GtkWindow* window, GtkWidget* content, const WindowSettings& settings) {
  const bool positioned = settings.left && settings.top;
  Rectangle place{positioned ? coordinate(*settings.left) : 0, positioned ? coordinate(*settings.top) : 0,
                  pixels(settings.width), pixels(settings.height)};
  if (settings.overflowPrevention) preventOverflow(window, *settings.overflowPrevention, place, positioned);

  gtk_window_set_resizable(window, settings.resizable);
  // A resizable window gets a default size the user may change; a fixed window gets its size
  // through the content's size request.
  if (settings.resizable)
    gtk_window_set_default_size(window, place.width, place.height);
  else
    gtk_widget_set_size_request(content, place.width, place.height);  // GTK sizes a fixed window by its content
  applySizeLimits(window, settings);

  // Explicit coordinates take precedence over centring; with neither, the window manager picks the
  // place.
  if (positioned)
    gtk_window_move(window, place.x, place.y);
  else if (settings.centre)
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
}

}  // namespace quorvin::shell::gtk
