/*
 * Runs a program with standard output discarded and standard error collected as UTF-8, waiting up
 * to 30 s while the main context iterates. A captureless lambda serves as the callback and writes
 * into a local Outcome. Both the normal path and the timeout path wait for it before leaving.
 * Success means g_subprocess_get_successful, a normal exit with status 0.
 */
#include "tests/support/program_run.h"

#include <gio/gio.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "shell/gobject_owner.h"
#include "tests/support/main_loop_wait.h"

namespace quorvin::tests {

void runProgram(const std::vector<std::string>& command) {
  std::vector<const char*> arguments;
  for (const auto& argument : command) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);

  g_autoptr(GError) error = nullptr;
  const auto process = shell::GObjectOwner<GSubprocess>::adopt(
      g_subprocess_newv(arguments.data(), static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE | G_SUBPROCESS_FLAGS_STDERR_PIPE), &error));
  if (!process) throw std::runtime_error("cannot start " + command.front() + ": " + error->message);

  struct Outcome {
    bool finished = false;
    std::string standardError;
  } outcome;
  g_subprocess_communicate_utf8_async(
      process.get(), nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto& ended = *static_cast<Outcome*>(data);
        g_autofree char* errors = nullptr;
        g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, nullptr, &errors, nullptr);
        if (errors) ended.standardError = errors;
        ended.finished = true;
      },
      &outcome);
  // A timeout from iterateUntil lands in the catch. The process is killed and, once the callback
  // has run, the same exception is rethrown.
  try {
    iterateUntil([&] { return outcome.finished; }, std::chrono::seconds(30), command.front());
  } catch (...) {
    g_subprocess_force_exit(process.get());
    // The callback refers to `outcome`: let it run before the frame goes.
    iterateUntil([&] { return outcome.finished; }, std::chrono::seconds(5), command.front() + " to end");
    throw;
  }
  // communicate has reaped the process by the time it reports.
  if (!g_subprocess_get_successful(process.get()))
    throw std::runtime_error(command.front() + " failed: " + outcome.standardError);
}

}  // namespace quorvin::tests
