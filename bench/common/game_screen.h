#pragma once

#include "bench/common/x_display.h"

#include <chrono>

namespace quorvin::bench {

// Waits until the window shows the painted language selector; throws after `timeout`.
void waitForPaintedPage(Display* display, Window window, std::chrono::milliseconds timeout);

// Goes from the language selector to the game screen as a keyboard user does (Tab onto a
// language button, Return) and gives the focused text box's inside in root coordinates. Any
// language will do. Leaves the window focused and the pointer off it.
Rect enterGameScreen(Display* display, Window window);

}  // namespace quorvin::bench
