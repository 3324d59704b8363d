#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace quorvin::tests {

// Runs the default main context until `done` holds, from inside the shell's start-up hook, so
// that a test reads as a list of steps while WebKit and GTK keep working. Throws
// std::runtime_error naming `what` after `timeout`.
void iterateUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, std::string_view what);

// Lets the main context run for a while.
void iterateFor(std::chrono::milliseconds duration);

}  // namespace quorvin::tests
