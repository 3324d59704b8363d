/*
 * Decides through WebKit's decide-policy signal which navigations a watched view may follow. Only
 * requests whose origin is in the allowed list go through, new windows never open, and only
 * responses whose MIME type the view can show are kept.
 */
#include "shell/gtk/navigation_guard.h"

#include <algorithm>

namespace quorvin::shell::gtk {

bool NavigationGuard::allows(std::string_view uri) const {
  const auto origin = originOf(uri);
  // A URI with no origin that originOf can find is refused, as is one whose origin is not listed.
  return origin && std::ranges::find(allowed_, *origin) != allowed_.end();
}

void NavigationGuard::watch(WebKitWebView* view) {
  g_signal_connect(view, "decide-policy", G_CALLBACK(&NavigationGuard::onDecidePolicy), this);
  g_signal_connect(view, "create", G_CALLBACK(&NavigationGuard::onCreate), this);
}

gboolean NavigationGuard::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                         gpointer guard) {
  switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
      webkit_policy_decision_ignore(decision);
      return TRUE;
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
      auto* action =
          webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
      const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
      // Returning FALSE leaves the decision to WebKit's default handler, which uses the request;
      // ignoring it and returning TRUE stops the navigation.
      if (uri && static_cast<const NavigationGuard*>(guard)->allows(uri)) return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
      if (webkit_response_policy_decision_is_mime_type_supported(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
        return FALSE;
      webkit_policy_decision_ignore(decision);
      return TRUE;
  }
  // Any other decision type gets WebKit's default handling.
  return FALSE;
}

// Returning null from create opens no new view for the request.
GtkWidget* NavigationGuard::onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }

}  // namespace quorvin::shell::gtk
