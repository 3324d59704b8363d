#include "tests/support/process_run.h"

#include <gio/gio.h>

#include <stdexcept>

namespace quorvin::tests {
namespace {

struct Communication {
  bool done = false;
  std::string standardOutput;
  std::string standardError;
};

void onCommunicated(GObject* process, GAsyncResult* result, gpointer data) {
  auto& communication = *static_cast<Communication*>(data);
  g_autoptr(GBytes) out = nullptr;
  g_autoptr(GBytes) err = nullptr;
  g_subprocess_communicate_finish(G_SUBPROCESS(process), result, &out, &err, nullptr);
  const auto text = [](GBytes* bytes) {
    gsize size = 0;
    const auto* start = bytes ? static_cast<const char*>(g_bytes_get_data(bytes, &size)) : nullptr;
    return start ? std::string(start, size) : std::string();
  };
  communication.standardOutput = text(out);
  communication.standardError = text(err);
  communication.done = true;
}

}  // namespace

ProcessOutcome runProcess(const ProcessRequest& request) {
  // A context of our own, so that nothing else of the caller runs while we wait.
  g_autoptr(GMainContext) context = g_main_context_new();
  g_main_context_push_thread_default(context);

  g_autoptr(GSubprocessLauncher) launcher =
      g_subprocess_launcher_new(static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
  for (const auto& [name, value] : request.environment) {
    if (value)
      g_subprocess_launcher_setenv(launcher, name.c_str(), value->c_str(), TRUE);
    else
      g_subprocess_launcher_unsetenv(launcher, name.c_str());
  }
  if (request.workingDirectory) g_subprocess_launcher_set_cwd(launcher, request.workingDirectory->c_str());

  std::vector<const char*> arguments;
  for (const auto& argument : request.arguments) arguments.push_back(argument.c_str());
  arguments.push_back(nullptr);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GSubprocess) process = g_subprocess_launcher_spawnv(launcher, arguments.data(), &error);
  if (!process) {
    g_main_context_pop_thread_default(context);
    throw std::runtime_error("cannot start " + request.arguments.front() + ": " + error->message);
  }

  Communication communication;
  g_subprocess_communicate_async(process, nullptr, nullptr, onCommunicated, &communication);

  ProcessOutcome outcome;
  struct Expiry {
    GSubprocess* process;
    ProcessOutcome* outcome;
  } expiry{process, &outcome};
  g_autoptr(GSource) timeout = g_timeout_source_new(static_cast<guint>(request.timeout.count()));
  g_source_set_callback(
      timeout,
      [](gpointer data) -> gboolean {
        auto& expired = *static_cast<Expiry*>(data);
        expired.outcome->timedOut = true;
        g_subprocess_force_exit(expired.process);
        return G_SOURCE_REMOVE;
      },
      &expiry, nullptr);
  g_source_attach(timeout, context);

  while (!communication.done) g_main_context_iteration(context, TRUE);
  g_source_destroy(timeout);
  g_subprocess_wait(process, nullptr, nullptr);
  g_main_context_pop_thread_default(context);

  if (g_subprocess_get_if_exited(process)) outcome.exitCode = g_subprocess_get_exit_status(process);
  outcome.standardOutput = std::move(communication.standardOutput);
  outcome.standardError = std::move(communication.standardError);
  return outcome;
}

}  // namespace quorvin::tests
