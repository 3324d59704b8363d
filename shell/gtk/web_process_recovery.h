#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "shell/error.h"

namespace quorvin::shell::gtk {

// A web process lost this soon after the page was loaded afresh is given up on.
inline constexpr std::chrono::seconds reloadGracePeriod{10};

enum class AfterLoss { reloadPage, giveUp };

// What to do when a view's web process has ended, given when the page was last loaded afresh.
AfterLoss decideAfterLoss(std::optional<std::chrono::steady_clock::time_point> lastReload,
                          std::chrono::steady_clock::time_point now);

// When the engine's process behind a web view ends (a crash, the kernel's out-of-memory killer),
// the view would keep its last picture and answer nothing. This says so on standard error and
// loads the window's first page afresh; what the page held is lost. A process lost again within
// the grace period of such a reload is given up on: `giveUp` gets the error.
class WebProcessRecovery {
 public:
  using GiveUp = std::function<void(Error)>;

  WebProcessRecovery(std::string windowLabel, std::string firstPage, GiveUp giveUp);
  WebProcessRecovery(const WebProcessRecovery&) = delete;
  WebProcessRecovery& operator=(const WebProcessRecovery&) = delete;

  // Watches `view`; this must outlive the view's signals.
  void watch(WebKitWebView* view);

 private:
  static void onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer recovery);

  std::string windowLabel_;
  std::string firstPage_;
  GiveUp giveUp_;
  std::optional<std::chrono::steady_clock::time_point> lastReload_;
};

}  // namespace quorvin::shell::gtk
