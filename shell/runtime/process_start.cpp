/*
 * Runs the program's entry on the thread named "main", turning an escaping exception into a
 * written report and exit status 101.
 */
#include "shell/runtime/process_start.h"

#include <exception>

#include "shell/runtime/failure_report.h"

namespace quorvin::shell {

int startProcess(void (*entry)()) noexcept {
  setCurrentThreadName("main");
  try {
    entry();
    return 0;
  } catch (...) {
    reportFailure(std::current_exception());
    return 101;
  }
}

}  // namespace quorvin::shell
