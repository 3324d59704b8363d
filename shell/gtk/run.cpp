#include "shell/run.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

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

}  // namespace

std::expected<void, Error> run(Builder builder, AppContext context) {
  gtk::applyEngineEnvironment();
  // No arguments: the program takes no command-line options, GTK's included.
  if (!gtk_init_check(nullptr, nullptr)) return std::unexpected(Error{displayFailure()});

  auto startupHook = std::move(builder).takeStartupHook();
  gtk::RunningApplication application(context);
  std::optional<Error> startupFailure;
  std::exception_ptr startupException;  // carried past the event loop, which C frames cannot unwind

  const int exitCode = application.runLoop([&] {
    try {
      if (auto created = application.createStartupWindows(); !created) {
        startupFailure = std::move(created.error());
        application.abandon();
        return;
      }
      context.assets->onStartup(application);
      if (auto started = startupHook(application); !started) {
        startupFailure = std::move(started.error());
        application.abandon();
      }
    } catch (...) {
      startupException = std::current_exception();
      application.abandon();
    }
  });

  if (startupException) std::rethrow_exception(startupException);
  if (startupFailure) return std::unexpected(std::move(*startupFailure));
  // The context stays alive: the process ends here, with the windows and the context in use.
  std::exit(exitCode);
}

}  // namespace quorvin::shell
