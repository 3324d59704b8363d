#include "bench/common/game_screen.h"

#include "bench/common/page_probe.h"
#include "bench/common/screen_capture.h"
#include "bench/common/synthetic_input.h"
#include "bench/common/window_lookup.h"

#include <X11/keysym.h>

#include <stdexcept>
#include <thread>

namespace quorvin::bench {

void waitForPaintedPage(Display* display, Window window, std::chrono::milliseconds timeout) {
  ScreenCapture capture(display, windowArea(display, window));
  ScreenImage image;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    capture.grab(image);
    if (showsPaintedPage(image)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  throw std::runtime_error("the window did not show the painted page");
}

Rect enterGameScreen(Display* display, Window window) {
  const Rect area = windowArea(display, window);
  ScreenCapture capture(display, area);
  ScreenImage image;
  focusWindow(display, window);
  movePointer(display, DisplayWidth(display, DefaultScreen(display)) - 1,
              DisplayHeight(display, DefaultScreen(display)) - 1);
  // Where the first Tab lands differs between engines; a few tries reach some language button.
  for (int attempt = 0; attempt < 6; ++attempt) {
    pressKey(display, XK_Tab);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pressKey(display, XK_Return);
    // A loaded machine may take seconds to show the screen.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < deadline) {
      capture.grab(image);
      if (auto box = findFocusedTextBox(image)) {
        // The box counts once it stays put: the border's 0.3 s colour transition and the
        // screen's first layouts are over by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        capture.grab(image);
        auto settled = findFocusedTextBox(image);
        if (settled && settled->x == box->x && settled->y == box->y && settled->width == box->width)
          return Rect{area.x + box->x, area.y + box->y, box->width, box->height};
        continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  throw std::runtime_error("the game screen with its focused text box did not appear");
}

}  // namespace quorvin::bench
