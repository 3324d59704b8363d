/*
 * Finds top-level windows and their screen area: it walks the root's children from the top of the
 * stacking order, keeps viewable windows at least 200 px on each side whose title starts with the
 * prefix and, when owners are given, whose _NET_WM_PID is one of them, and polls until one
 * appears. windowArea gives a window's rectangle clipped to the screen. Buffers that Xlib
 * allocates are freed through XFreeDeleter.
 */
#include "bench/common/window_lookup.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>

namespace quorvin::bench {
namespace {

// Helper windows of the engines (1 × 1 or 10 × 10) are never what a user looks at.
constexpr int minimumSide = 200;

// Lets unique_ptr free buffers from Xlib (property data, child lists) on every return path.
struct XFreeDeleter {
  void operator()(void* data) const { XFree(data); }
};

std::optional<std::string> utf8Property(Display* display, Window window, Atom property) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* raw = nullptr;
  // The length is counted in 32-bit units, so at most 4096 bytes of the title are read.
  if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count, &remaining,
                         &raw) != Success ||
      !raw)
    return std::nullopt;
  // Owned before the format check, so the data is freed when the format is wrong too.
  std::unique_ptr<unsigned char, XFreeDeleter> data{raw};
  // Only 8-bit properties are taken as text; any type in that format is accepted.
  if (format != 8) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(data.get()), count);
}

std::optional<std::string> windowTitle(Display* display, Window window) {
  // _NET_WM_NAME comes first; WM_NAME is read only when it is absent or unreadable.
  if (auto title = utf8Property(display, window, XInternAtom(display, "_NET_WM_NAME", False))) return title;
  return utf8Property(display, window, XA_WM_NAME);
}

std::optional<pid_t> windowOwner(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* raw = nullptr;
  // Asks for one 32-bit CARDINAL; anything else gives no owner.
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False, XA_CARDINAL, &type,
                         &format, &count, &remaining, &raw) != Success ||
      !raw)
    return std::nullopt;
  std::unique_ptr<unsigned char, XFreeDeleter> data{raw};
  if (format != 32 || count != 1) return std::nullopt;
  // Xlib hands back 32-bit items as longs, so the value is read as an unsigned long.
  return static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(data.get()));
}

bool matches(Display* display, Window window, const WindowQuery& query) {
  XWindowAttributes attributes{};
  // A window that has gone fails here and is simply not a match.
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  if (attributes.map_state != IsViewable || attributes.width < minimumSide || attributes.height < minimumSide)
    return false;
  auto title = windowTitle(display, window);
  if (!title || !title->starts_with(query.titlePrefix)) return false;
  // Without owners, any title match will do; with owners, a window lacking _NET_WM_PID never
  // matches.
  if (query.owners.empty()) return true;
  auto owner = windowOwner(display, window);
  return owner && std::ranges::find(query.owners, *owner) != query.owners.end();
}

}  // namespace

std::optional<Window> findTopLevelWindow(Display* display, const WindowQuery& query) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // A failed query gives nothing, as if no window matched.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return std::nullopt;
  std::unique_ptr<Window, XFreeDeleter> owned{children};
  // The last child is the top of the stacking order: the newest window wins.
  for (unsigned int index = count; index-- > 0;)
    if (matches(display, children[index], query)) return children[index];
  return std::nullopt;
}

Window waitForTopLevelWindow(Display* display, const WindowQuery& query, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto window = findTopLevelWindow(display, query)) return *window;
    // Polls every 2 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  throw std::runtime_error("no window titled \"" + std::string(query.titlePrefix) + "\" appeared within " +
                           std::to_string(timeout.count()) + " ms");
}

Rect windowArea(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes)) throw std::runtime_error("the window has gone");
  int x = 0, y = 0;
  Window child = 0;
  // The content's top-left corner (0, 0) translated into root coordinates.
  XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  // Only the part on the screen can be photographed.
  const int screenWidth = DisplayWidth(display, DefaultScreen(display));
  const int screenHeight = DisplayHeight(display, DefaultScreen(display));
  // E.g. a window at x = -50 and 800 px wide on a 1920 px screen gives left 0 and width 750.
  const int left = std::max(x, 0), top = std::max(y, 0);
  return Rect{left, top, std::min(x + attributes.width, screenWidth) - left,
              std::min(y + attributes.height, screenHeight) - top};
}

}  // namespace quorvin::bench
