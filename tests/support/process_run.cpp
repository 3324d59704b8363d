/*
 * Runs an external program with both outputs piped and collects them asynchronously into a
 * Communication on runProcess's stack while the default main context iterates. On timeout it kills
 * the process, allows a grace period for output, then cancels. Either way it waits for the
 * callback before returning, because the callback writes into that frame. The process is then
 * reaped and its exit code or signal recorded in a ProcessOutcome.
 */
#include "tests/support/process_run.h"

#include <gio/gio.h>
#include <string.h>

#include <stdexcept>

#include "tests/support/main_loop_wait.h"

namespace quorvin::tests {
namespace {

using namespace std::chrono_literals;

// Time for a killed program's output to reach us; the processes it started may keep it open longer.
constexpr auto outputAfterKill = 5s;

struct Communication {
  bool done = false;
  std::string standardOutput;
  std::string standardError;
};

std::string textOf(GBytes* bytes) {
  gsize size = 0;
  const auto* start = bytes ? static_cast<const char*>(g_bytes_get_data(bytes, &size)) : nullptr;
  // A null GBytes, as a failed communicate leaves, or empty data gives an empty string.
  return start ? std::string(start, size) : std::string();
}

void onCommunicated(GObject* process, GAsyncResult* result, gpointer data) {
  auto& communication = *static_cast<Communication*>(data);
  g_autoptr(GBytes) out = nullptr;
  g_autoptr(GBytes) err = nullptr;
  // Errors are ignored and `done` is set whatever happened, since runProcess waits only on that
  // flag.
  g_subprocess_communicate_finish(G_SUBPROCESS(process), result, &out, &err, nullptr);
  communication.standardOutput = textOf(out);
  communication.standardError = textOf(err);
  communication.done = true;
}

GSubprocess* spawn(const ProcessRequest& request) {
  if (request.arguments.empty()) throw std::runtime_error("no program to run");
  g_autoptr(GSubprocessLauncher) launcher = g_subprocess_launcher_new(
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  // Variables not listed are inherited from this process's environment.
  for (const auto& [name, value] : request.environment) {
    if (value)
      g_subprocess_launcher_setenv(launcher, name.c_str(), value->c_str(), TRUE);
    else
      g_subprocess_launcher_unsetenv(launcher, name.c_str());
  }
  if (request.workingDirectory) g_subprocess_launcher_set_cwd(launcher, request.workingDirectory->c_str());

  std::vector<const char*> arguments;
  for (const auto& argument : request.arguments) arguments.push_back(argument.c_str());
  // spawnv needs a NULL-terminated argv. The pointers stay valid because `request` outlives the
  // call.
  arguments.push_back(nullptr);
  g_autoptr(GError) error = nullptr;
  GSubprocess* process = g_subprocess_launcher_spawnv(launcher, arguments.data(), &error);
  if (!process) throw std::runtime_error("cannot start " + request.arguments.front() + ": " + error->message);
  return process;
}

}  // namespace

std::string ProcessOutcome::end() const {
  // The exit code is checked before the signal; exit code 1 without a timeout gives "exit code 1".
  std::string how = exitCode            ? "exit code " + std::to_string(*exitCode)
                    : terminatingSignal ? std::string("killed by signal ") + strsignal(*terminatingSignal)
                                        : std::string("no end seen");
  return timedOut ? how + " (timed out)" : how;
}

std::string ProcessOutcome::describe() const {
  // Standard output is appended as it is, so "--- stderr" starts its own line only when that
  // output ended with a newline.
  return end() + "\n--- stdout\n" + standardOutput + "--- stderr\n" + standardError;
}

ProcessOutcome runProcess(const ProcessRequest& request) {
  g_autoptr(GSubprocess) process = spawn(request);
  g_autoptr(GCancellable) cancellable = g_cancellable_new();
  Communication communication;
  g_subprocess_communicate_async(process, nullptr, cancellable, onCommunicated, &communication);

  ProcessOutcome outcome;
  const auto communicated = [&] { return communication.done; };
  if (!iterateUntilOrTimeout(communicated, request.timeout)) {
    outcome.timedOut = true;
    g_subprocess_force_exit(process);
    // Processes the program started can hold the pipes open after the kill and keep communicate
    // from finishing. Cancelling makes it report.
    if (!iterateUntilOrTimeout(communicated, outputAfterKill)) g_cancellable_cancel(cancellable);
    // The callback refers to `communication`; once cancelled it comes soon.
    while (!communication.done) g_main_context_iteration(nullptr, TRUE);
  }
  // Reaps the process so that the status checks below have something to read.
  g_subprocess_wait(process, nullptr, nullptr);

  if (g_subprocess_get_if_exited(process)) outcome.exitCode = g_subprocess_get_exit_status(process);
  if (g_subprocess_get_if_signaled(process)) outcome.terminatingSignal = g_subprocess_get_term_sig(process);
  outcome.standardOutput = std::move(communication.standardOutput);
  outcome.standardError = std::move(communication.standardError);
  return outcome;
}

std::string runToSuccess(std::vector<std::string> arguments, std::chrono::milliseconds timeout) {
  ProcessRequest request;
  request.arguments = std::move(arguments);
  request.timeout = timeout;
  auto outcome = runProcess(request);
  // An empty exitCode compares unequal to 0, so an end by signal throws as well.
  if (outcome.exitCode != 0 || outcome.timedOut)
    throw std::runtime_error(request.arguments.front() + " failed: " + outcome.describe());
  return std::move(outcome.standardOutput);
}

}  // namespace quorvin::tests
