/*
 * Starts the program in a fixed order. The application context is built from the asset table on a
 * spawned thread with a larger stack, and that thread is joined. Only then is the context passed,
 * with a shell builder, to the shell's run step. A failed spawn or a failed run throws FatalError.
 * A context that failed during creation instead writes a message and ends the process at once with
 * status 101.
 */
#include "src/lib.h"

#include <cstdlib>

#include "context/build_app_context.h"
#include "shell/run.h"
#include "shell/runtime/failure_report.h"
#include "shell/runtime/fatal_error.h"
#include "shell/runtime/thread.h"

namespace quorvin {
namespace {

shell::AppContext contextWorker(shell::AppContext (*buildContext)(context::AssetTable), context::AssetTable assets) {
  return buildContext(std::move(assets));
}

}  // namespace

StartupSteps defaultStartupSteps() { return {&context::buildAppContext, &shell::run}; }

void run() { runWith(defaultStartupSteps()); }

void runWith(const StartupSteps& steps) {
  shell::Builder builder;
  // The startup hook does nothing and reports success.
  builder.setStartupHook([](shell::Application&) -> std::expected<void, shell::Error> { return {}; });

  shell::ThreadRequest request{"generated application context construction", contextWorkerStackSize};
  auto assets = context::AssetTable::embedded();

  // The asset table is moved into the closure, so the worker thread owns it; the builder function
  // pointer is copied.
  auto worker =
      shell::spawn(std::move(request), [buildContext = steps.buildContext, assets = std::move(assets)]() mutable {
        return contextWorker(buildContext, std::move(assets));
      });
  if (!worker) throw shell::FatalError("unable to create thread with 8MiB stack: " + worker.error().describe());

  // An empty result means the worker produced no context.
  auto context = std::move(*worker).join();
  if (!context) {
    shell::writeToStandardError("the generated application context failed during its creation\n");
    // _Exit ends the process without unwinding this frame or running atexit handlers.
    std::_Exit(101);
  }

  if (auto ran = steps.runShell(std::move(builder), std::move(*context)); !ran)
    throw shell::FatalError("an error occurred while running the application: " + ran.error().description);
}

}  // namespace quorvin
