#include "bench/soak/typing_session.h"

#include <X11/keysym.h>

#include <stdexcept>
#include <thread>

#include "bench/common/game_screen.h"
#include "bench/common/page_probe.h"
#include "bench/common/synthetic_input.h"

namespace quorvin::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto changeTimeout = std::chrono::seconds(3);
// Frames after the first changed one may still be on their way.
constexpr auto settleAfterChange = std::chrono::milliseconds(40);

// The border lies 3 px outside the box that findFocusedTextBox gives; the frame takes it whole.
constexpr int frameMargin = 8;

}  // namespace

TypingSession::TypingSession(Display* display, Window window, Rect box) : display_(display), window_(window) {
  watch(box);
}

void TypingSession::watch(Rect box) {
  box_.emplace(display_, box);
  frame_.emplace(display_, Rect{box.x - frameMargin, box.y - frameMargin, box.width + 2 * frameMargin,
                                box.height + 2 * frameMargin});
  emptyFrame_ = frame_->grab();
  typedThisRound_ = 0;
}

KeyOutcome TypingSession::pressNextKey() {
  KeyOutcome outcome;
  const KeySym key = keys_.next();
  ScreenImage before, now;
  box_->grab(before);
  const auto pressed = Clock::now();
  pressKey(display_, key);
  while (Clock::now() - pressed < changeTimeout) {
    box_->grab(now);
    if (isVisibleChange(compareImages(before, now))) {
      outcome.millisecondsToPixels = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ++typedThisRound_;
  std::this_thread::sleep_for(settleAfterChange);

  if (!focusedBoxShown()) {
    outcome.completedRound = outcome.completedTest = true;
    startNextTest();
  } else if (boxLooksEmpty()) {
    outcome.completedRound = true;
    typedThisRound_ = 0;
  }
  return outcome;
}

bool TypingSession::boxLooksEmpty() {
  return typedThisRound_ > 0 && !isVisibleChange(compareImages(emptyFrame_, frame_->grab()));
}

// The results card dims and blurs everything behind it, the box's cyan border included.
bool TypingSession::focusedBoxShown() {
  const auto found = findFocusedTextBox(frame_->grab());
  return found && found->x == frameMargin && found->y == frameMargin && found->width == box_->area().width;
}

void TypingSession::startNextTest() {
  // The results card leaves the focus on the page itself; from there the fourth Tab reaches
  // "Try Again" (after the game screen's two buttons and the card's "Change Language").
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  for (int tab = 0; tab < 4; ++tab) {
    pressKey(display_, XK_Tab);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  pressKey(display_, XK_Return);
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  while (Clock::now() < deadline && !focusedBoxShown()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Rect box = box_->area();
  if (!focusedBoxShown()) box = enterGameScreen(display_, window_);  // from wherever the keys led
  // The box's border fades in over 0.3 s: the empty look is taken once it has.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  watch(box);
}

}  // namespace quorvin::bench
