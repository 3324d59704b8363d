#pragma once

#include <chrono>
#include <optional>

#include "bench/common/screen_capture.h"
#include "bench/common/x_display.h"
#include "bench/soak/plausible_keys.h"

namespace quorvin::bench {

// What one key press did on the screen.
struct KeyOutcome {
  std::optional<double> millisecondsToPixels;  // nothing: the text box did not change in time
  bool completedRound = false;
  bool completedTest = false;
};

// Takes typing tests on the page's game screen with real key presses, one key at a time, and
// tells from the screen alone what each key did: the text box goes back to its empty look when a
// round is complete, and the results card hides the focused box when the test is. After a test it
// starts the next one from the keyboard (Tab to "Try Again", Return), as a user would.
class TypingSession {
 public:
  // The window must show the game screen with its focused, empty text box at `box`.
  TypingSession(Display* display, Window window, Rect box);

  KeyOutcome pressNextKey();

 private:
  bool boxLooksEmpty();
  bool focusedBoxShown();
  void startNextTest();

  void watch(Rect box);

  Display* display_;
  Window window_;
  PlausibleKeys keys_;
  std::optional<ScreenCapture> box_;    // inside the border: where typed glyphs show
  std::optional<ScreenCapture> frame_;  // the box with its border and a margin
  ScreenImage emptyFrame_;
  int typedThisRound_ = 0;
};

}  // namespace quorvin::bench
