/*
 * Sends focus, key and pointer input to the X server through Xlib and XTest; focus is confirmed by
 * polling, while key and motion events are only flushed, not awaited.
 */
#include "bench/common/synthetic_input.h"

#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace quorvin::bench {

void focusWindow(Display* display, Window window) {
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  // XSync makes the server handle the focus request before the first query.
  XSync(display, False);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Polls every 5 ms, for up to 5 s.
  while (std::chrono::steady_clock::now() < deadline) {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    if (focused == window) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  throw std::runtime_error("the window did not take the keyboard focus");
}

void pressKey(Display* display, KeySym key) {
  const KeyCode code = XKeysymToKeycode(display, key);
  // Keycode 0 means that no key of the current map produces the symbol.
  if (code == 0) throw std::runtime_error("the keyboard map has no key for this symbol");
  // Press then release, both timed at once (CurrentTime, no delay).
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XFlush(display);
}

void movePointer(Display* display, int x, int y) {
  XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
  XFlush(display);
}

}  // namespace quorvin::bench
