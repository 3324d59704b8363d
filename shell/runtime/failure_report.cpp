/*
 * Keeps a per-thread name in a fixed buffer and writes failure reports to standard error with the
 * write system call. reportFailure rethrows the captured exception to learn its kind and adds the
 * raise location for a FatalError. If building the report itself throws, it falls back to a fixed
 * message.
 */
#include "shell/runtime/failure_report.h"

#include <unistd.h>

#include <string>

#include "shell/runtime/fatal_error.h"

namespace quorvin::shell {
namespace {

// Bounded so that naming a thread never allocates; long names are cut.
struct ThreadName {
  char text[64] = "<unnamed>";
};

// Being thread_local, each thread starts as "<unnamed>" until it sets its own name.
thread_local ThreadName threadName;

}  // namespace

std::string_view currentThreadName() noexcept { return threadName.text; }

void setCurrentThreadName(std::string_view name) noexcept {
  // Keeps at most 63 bytes so the terminating zero always fits.
  const auto length = std::min(name.size(), sizeof threadName.text - 1);
  name.copy(threadName.text, length);
  threadName.text[length] = '\0';
}

void writeToStandardError(std::string_view text) noexcept {
  while (!text.empty()) {
    const auto written = ::write(STDERR_FILENO, text.data(), text.size());
    // A failed or zero-byte write ends the loop, so a closed standard error drops the rest. A
    // short write goes on from where it stopped.
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void reportFailure(std::exception_ptr failure) noexcept {
  try {
    std::string report = "thread '";
    report += currentThreadName();
    report += "' failed";
    try {
      // Rethrowing recovers the exception's type. FatalError is caught before std::exception
      // because it derives from it.
      std::rethrow_exception(failure);
    } catch (const FatalError& error) {
      report += " at ";
      report += error.where().file_name();
      report += ':';
      report += std::to_string(error.where().line());
      report += ":\n";
      report += error.what();
    } catch (const std::exception& error) {
      report += ":\n";
      report += error.what();
    } catch (...) {
      report += ":\nan exception of unknown type";
    }
    report += '\n';
    writeToStandardError(report);
  } catch (...) {
    writeToStandardError("a thread failed and its report could not be written\n");
  }
}

}  // namespace quorvin::shell
