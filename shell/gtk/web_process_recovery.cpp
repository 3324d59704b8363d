/*
 * Turns the loss of a web view's web process into one of two outcomes: a reload of the window's
 * first page, or, when the loss follows a recent reload, a call to giveUp. watch connects
 * onTerminated with the recovery object as user data, so that object must stay alive as long as
 * the view can emit. lastReload_ is the only state carried from one loss to the next.
 */
#include "shell/gtk/web_process_recovery.h"

#include <string_view>

#include "shell/runtime/failure_report.h"

namespace quorvin::shell::gtk {
namespace {

// Gives the phrase shown in parentheses in the report; the fallback covers a reason value outside
// the three named cases.
std::string_view describe(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "it crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "it exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "it was ended on request";
  }
  return "for a reason the engine does not name";
}

}  // namespace

AfterLoss decideAfterLoss(std::optional<std::chrono::steady_clock::time_point> lastReload,
                          std::chrono::steady_clock::time_point now) {
  // Gives up only when a reload happened less than reloadGracePeriod ago. With 10 s, a loss 4 s
  // after a reload gives up, a loss 12 s after it reloads again, and a first loss always reloads.
  return lastReload && now - *lastReload < reloadGracePeriod ? AfterLoss::giveUp : AfterLoss::reloadPage;
}

WebProcessRecovery::WebProcessRecovery(std::string windowLabel, std::string firstPage, GiveUp giveUp)
    : windowLabel_(std::move(windowLabel)), firstPage_(std::move(firstPage)), giveUp_(std::move(giveUp)) {}

void WebProcessRecovery::watch(WebKitWebView* view) {
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(&WebProcessRecovery::onTerminated), this);
}

void WebProcessRecovery::onTerminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& recovery = *static_cast<WebProcessRecovery*>(data);
  const std::string process = "the web process of the window \"" + recovery.windowLabel_ + "\" ended";
  const std::string why = " (" + std::string(describe(reason)) + ")";
  const auto now = std::chrono::steady_clock::now();
  if (decideAfterLoss(recovery.lastReload_, now) == AfterLoss::giveUp) {
    recovery.giveUp_(Error{process + " again" + why + " within " + std::to_string(reloadGracePeriod.count()) +
                           " s of loading the page afresh"});
    return;
  }
  writeToStandardError(process + why + "; loading the page afresh\n");
  // The time is recorded before the load starts, so a process lost during the load itself counts
  // against the grace period.
  recovery.lastReload_ = now;
  webkit_web_view_load_uri(view, recovery.firstPage_.c_str());
}

}  // namespace quorvin::shell::gtk
