#pragma once

#include <glib.h>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/app_context.h"
#include "shell/application.h"
#include "shell/error.h"
#include "shell/gobject_owner.h"
#include "shell/gtk/app_window.h"
#include "shell/gtk/asset_scheme.h"
#include "shell/gtk/web_contexts.h"

namespace quorvin::shell::gtk {

// The application while its event loop runs: its windows, the web contexts they use and the
// scheme that serves them. GTK must have been initialised; `context` must outlive it.
class RunningApplication final : public Application {
 public:
  explicit RunningApplication(const AppContext& context);
  RunningApplication(const RunningApplication&) = delete;
  RunningApplication& operator=(const RunningApplication&) = delete;
  ~RunningApplication() override;

  bool hasWindow(std::string_view label) const override { return find(label) != nullptr; }
  void exit(int code) override;

  // Runs the event loop on the calling thread until it ends, calling `whenReady` once from the
  // loop's first turn. Gives the code passed to exit, or the failure that ended the loop.
  std::expected<int, Error> runLoop(std::function<void()> whenReady);
  // Ends the event loop because the application cannot start or go on; the first failure counts.
  void fail(Error failure);

  // Creates every window that is made at start-up, in the configured order.
  std::expected<void, Error> createStartupWindows();

  // The open window with this label, or null.
  const AppWindow* find(std::string_view label) const;

 private:
  std::expected<void, Error> createWindow(const WindowSettings& settings);
  void windowClosed(std::string_view label);

  const AppContext& context_;
  AssetScheme scheme_;
  WebContexts webContexts_;
  GObjectOwner<GdkPixbuf> icon_;
  // The loop while runLoop runs it.
  GMainLoop* loop_ = nullptr;
  int exitCode_ = 0;
  std::optional<Error> failure_;
  // Last, so that the windows go before the contexts and the scheme they use.
  std::vector<std::unique_ptr<AppWindow>> windows_;
};

}  // namespace quorvin::shell::gtk
