#pragma once

#include "bench/common/x_display.h"

#include <X11/X.h>

namespace quorvin::bench {

// Gives the window the keyboard focus and waits until the server reports it (without a window
// manager, nobody else does this, and keys would go to whatever lies under the pointer).
void focusWindow(Display* display, Window window);

// A real key press and release through XTest, flushed to the server at once.
void pressKey(Display* display, KeySym key);

// Moves the pointer, e.g. off the window so that no hover effect runs during a measurement.
void movePointer(Display* display, int x, int y);

}  // namespace quorvin::bench
