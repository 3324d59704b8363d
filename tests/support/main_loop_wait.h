#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace quorvin::tests {

// Runs the default main context until `done` holds or `timeout` has passed, and tells whether
// `done` holds. From inside the shell's start-up hook this lets a test read as a list of steps
// while WebKit and GTK keep working.
bool iterateUntilOrTimeout(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// The same, but throws std::runtime_error naming `what` when `timeout` passes first.
void iterateUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, std::string_view what);

// Lets the main context run for a while.
void iterateFor(std::chrono::milliseconds duration);

}  // namespace quorvin::tests
