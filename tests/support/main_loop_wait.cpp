/*
 * Spins the default GLib main context until a condition holds or time runs out. Each wait keeps a
 * WakeUpTimer alive for its length, so a blocking iteration returns about every 10 ms and the
 * clock gets checked. iterateUntil turns a timeout into an exception.
 */
#include "tests/support/main_loop_wait.h"

#include <glib.h>

#include <stdexcept>
#include <string>

namespace quorvin::tests {
namespace {

// Wakes the blocking iteration so that a deadline is noticed even when nothing else happens.
class WakeUpTimer {
 public:
  WakeUpTimer()
      : source_(g_timeout_add(
            10, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr)) {}
  // Removing the source ends the wake-ups with the wait. Copying is deleted so one source is never
  // removed twice.
  ~WakeUpTimer() { g_source_remove(source_); }
  WakeUpTimer(const WakeUpTimer&) = delete;
  WakeUpTimer& operator=(const WakeUpTimer&) = delete;

 private:
  guint source_;
};

}  // namespace

bool iterateUntilOrTimeout(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const WakeUpTimer wakeUp;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // `done` is checked before the deadline, so a condition that became true during the last
  // iteration counts as success even when the deadline has passed.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

void iterateUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, std::string_view what) {
  if (!iterateUntilOrTimeout(done, timeout))
    throw std::runtime_error("timed out after " + std::to_string(timeout.count()) + " ms waiting for " +
                             std::string(what));
}

void iterateFor(std::chrono::milliseconds duration) {
  const WakeUpTimer wakeUp;
  const auto end = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < end) g_main_context_iteration(nullptr, TRUE);
}

}  // namespace quorvin::tests
