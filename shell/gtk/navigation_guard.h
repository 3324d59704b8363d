#pragma once

#include <webkit2/webkit2.h>

#include <vector>

#include "shell/serving/page_address.h"

namespace quorvin::shell::gtk {

// Keeps every frame of a web view on the allowed origins and opens no other window, so that the
// view's address always says which pages can reach the host. Navigations elsewhere and new
// windows are refused, and so are responses the view cannot show, which would become downloads.
class NavigationGuard {
 public:
  explicit NavigationGuard(std::vector<Origin> allowed) : allowed_(std::move(allowed)) {}
  NavigationGuard(const NavigationGuard&) = delete;
  NavigationGuard& operator=(const NavigationGuard&) = delete;

  bool allows(std::string_view uri) const;

  // Guards `view` for as long as both live; the guard must outlive the view's signals.
  void watch(WebKitWebView* view);

 private:
  static gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer guard);
  static GtkWidget* onCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer guard);

  std::vector<Origin> allowed_;
};

}  // namespace quorvin::shell::gtk
