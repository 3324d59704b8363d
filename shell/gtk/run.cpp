#include "shell/run.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "shell/gtk/display_loss.h"
#include "shell/gtk/engine_environment.h"
#include "shell/gtk/running_application.h"

namespace quorvin::shell {
namespace {

std::string displayFailure() {
  const char* display = g_getenv("DISPLAY");
  const char* wayland = g_getenv("WAYLAND_DISPLAY");
  if ((!display || !*display) && (!wayland || !*wayland))
    return "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set";
  std::string description = "cannot open the display";
  if (display && *display) description.append(" \"").append(display).append("\"");
  if (wayland && *wayland)
    description.append(display && *display ? " or" : "").append(" \"").append(wayland).append("\"");
  return description;
}

// Where a run leaves its application when the display was lost (see DisplayLossWatch): destroying
// its windows would wait forever, and the process ends as soon as run has returned.
gtk::RunningApplication* applicationLeftWithTheDisplay = nullptr;

}  // namespace

std::expected<void, Error> run(Builder builder, AppContext context) {
  gtk::applyEngineEnvironment();
  // No arguments: the program takes no command-line options, GTK's included.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(Error{displayFailure()});

  auto startupHook = std::move(builder).takeStartupHook();
  auto application = std::make_unique<gtk::RunningApplication>(context);
  const gtk::DisplayLossWatch displayLoss(gdk_display_get_default(),
                                          [&application](Error lost) { application->fail(std::move(lost)); });
  std::exception_ptr startupException;  // carried past the event loop, which C frames cannot unwind

  const auto ended = application->runLoop([&] {
    try {
      if (auto created = application->createStartupWindows(); !created)
        return application->fail(std::move(created.error()));
      context.assets->onStartup(*application);
      if (auto started = startupHook(*application); !started) application->fail(std::move(started.error()));
    } catch (...) {
      startupException = std::current_exception();
      application->fail(Error{"the start-up ended with an exception"});
    }
  });

  if (displayLoss.connectionLost()) applicationLeftWithTheDisplay = application.release();
  if (startupException) std::rethrow_exception(startupException);
  if (!ended) return std::unexpected(ended.error());
  // The context stays alive: the process ends here, with the windows and the context in use.
  std::exit(*ended);
}

}  // namespace quorvin::shell
