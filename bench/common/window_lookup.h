#pragma once

#include "bench/common/x_display.h"

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <span>
#include <string_view>

namespace quorvin::bench {

// A mapped top-level window whose title starts with `titlePrefix`; when `owners` is not empty, it
// must also belong (by _NET_WM_PID) to one of them. Tiny helper windows are never taken.
struct WindowQuery {
  std::string_view titlePrefix;
  std::span<const pid_t> owners;
};

std::optional<Window> findTopLevelWindow(Display* display, const WindowQuery& query);

// Polls until the window exists; throws std::runtime_error after `timeout`.
Window waitForTopLevelWindow(Display* display, const WindowQuery& query, std::chrono::milliseconds timeout);

// Where the window's content lies on the screen.
Rect windowArea(Display* display, Window window);

}  // namespace quorvin::bench
