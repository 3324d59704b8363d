/*
 * Owns the application's windows and runs its GLib main loop. runLoop queues the start-up callback
 * as an idle source, then blocks until exit or fail quits the loop. Start-up checks the security
 * settings, loads the default icon and creates each window, whose close and failure callbacks lead
 * back to windowClosed and fail.
 */
#include "shell/gtk/running_application.h"

#include <algorithm>
#include <variant>

#include "shell/gtk/window_icon.h"

namespace quorvin::shell::gtk {

RunningApplication::RunningApplication(const AppContext& context)
    : context_(context),
      scheme_(*context.assets, context.configuration.app.security,
              context.configuration.app.logSchemeRequests ? SchemeLogging::everyRequest : SchemeLogging::off),
      webContexts_(context.configuration.identifier, scheme_) {}

RunningApplication::~RunningApplication() = default;

void RunningApplication::exit(int code) {
  exitCode_ = code;
  // Outside runLoop only the code is stored; the next runLoop returns it unless a failure is
  // recorded.
  if (loop_) g_main_loop_quit(loop_);
}

void RunningApplication::fail(Error failure) {
  // Later failures are dropped, so the error reported is the one that began the shutdown.
  if (!failure_) failure_ = std::move(failure);
  if (loop_) g_main_loop_quit(loop_);
}

std::expected<int, Error> RunningApplication::runLoop(std::function<void()> whenReady) {
  // whenReady is passed by address with no destroy function; the idle source runs on the loop's
  // first turn, while this frame is still inside g_main_loop_run.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer ready) -> gboolean {
        (*static_cast<std::function<void()>*>(ready))();
        return G_SOURCE_REMOVE;
      },
      &whenReady, nullptr);
  g_autoptr(GMainLoop) loop = g_main_loop_new(nullptr, FALSE);
  // Published so that exit and fail, called from inside the loop, can quit it; once cleared, they
  // only record.
  loop_ = loop;
  g_main_loop_run(loop);
  loop_ = nullptr;
  if (failure_) return std::unexpected(std::move(*failure_));
  return exitCode_;
}

std::expected<void, Error> RunningApplication::createStartupWindows() {
  const auto& security = context_.configuration.app.security;
  // Serving the pages without the isolation they were configured with would be less safe than asked.
  if (std::holds_alternative<IsolatedPages>(security.pageIsolation))
    return std::unexpected(Error{"page isolation is configured, and this shell cannot isolate pages"});
  // An enabled local-file scheme only logs a message, and start-up goes on.
  if (security.localFileScheme.enabled)
    g_message("the local-file scheme is configured; this shell has none, so pages can load no local files");

  if (context_.defaultWindowIcon) {
    auto icon = pixbufOver(*context_.defaultWindowIcon);
    if (!icon) return std::unexpected(std::move(icon.error()));
    icon_ = std::move(*icon);
  }
  for (const auto& settings : context_.configuration.app.windows) {
    if (!settings.createAtStartup) continue;
    // The first window that cannot be created stops start-up; windows created before it stay open.
    if (auto created = createWindow(settings); !created) return created;
  }
  return {};
}

std::expected<void, Error> RunningApplication::createWindow(const WindowSettings& settings) {
  if (find(settings.label))
    return std::unexpected(Error{"a window labelled \"" + settings.label + "\" exists already"});
  GtkWindow* parent = nullptr;
  if (settings.parentWindow) {
    const auto* parentWindow = find(*settings.parentWindow);
    parent = parentWindow ? parentWindow->window() : nullptr;
    // A parent label with no open window is an error, so a child never opens without its parent.
    if (!parent)
      return std::unexpected(Error{"the window \"" + settings.label + "\" belongs to the window \"" +
                                   *settings.parentWindow + "\", which does not exist"});
  }

  const auto& configuration = context_.configuration;
  const WindowSurroundings surroundings{
      .build = configuration.build,
      .security = configuration.app.security,
      .accessAuthority = context_.accessAuthority,
      .webContext = webContexts_.forWindow(settings),
      .icon = icon_.get(),
      .parent = parent,
      .pageScripts = context_.pluginPageScripts ? &*context_.pluginPageScripts : nullptr,
  };
  // The closed callback keeps its own copy of the label, which windowClosed uses to find and erase
  // this window.
  windows_.push_back(AppWindow::create(settings, surroundings,
                                       {.closed = [this, label = settings.label] { windowClosed(label); },
                                        .failed = [this](Error failure) { fail(std::move(failure)); }}));
  return {};
}

void RunningApplication::windowClosed(std::string_view label) {
  const auto position = std::ranges::find_if(windows_, [&](const auto& window) { return window->label() == label; });
  if (position == windows_.end()) return;
  auto released = std::move(*position);  // released after the list no longer names it
  windows_.erase(position);
  // Closing the last window quits with code 0 unless keepRunningWithoutWindows is set; a failure
  // recorded earlier still takes precedence.
  if (windows_.empty() && !context_.configuration.app.keepRunningWithoutWindows) exit(0);
}

const AppWindow* RunningApplication::find(std::string_view label) const {
  const auto found =
      std::ranges::find(windows_, label, [](const auto& window) { return std::string_view(window->label()); });
  return found == windows_.end() ? nullptr : found->get();
}

}  // namespace quorvin::shell::gtk
