/*
 * Counts script messages by hooking the emission of both WebKit user-content-manager message
 * signals instead of connecting to an instance, so messages on every manager and handler name
 * count. The constructor refs the class, looks up the signals and adds the hooks; the destructor
 * removes both hooks and then drops the class reference.
 */
#include "tests/engine/script_message_counter.h"

#include <webkit2/webkit2.h>

namespace quorvin::tests {

ScriptMessageCounter::ScriptMessageCounter()
    // The class must exist before its signals can be looked up.
    : managerClass_(g_type_class_ref(WEBKIT_TYPE_USER_CONTENT_MANAGER)),
      withReplySignal_(g_signal_lookup("script-message-with-reply-received", WEBKIT_TYPE_USER_CONTENT_MANAGER)),
      withoutReplySignal_(g_signal_lookup("script-message-received", WEBKIT_TYPE_USER_CONTENT_MANAGER)),
      // Detail 0: messages to every handler name.
      withReplyHook_(g_signal_add_emission_hook(withReplySignal_, 0, &onEmission, this, nullptr)),
      withoutReplyHook_(g_signal_add_emission_hook(withoutReplySignal_, 0, &onEmission, this, nullptr)) {}

ScriptMessageCounter::~ScriptMessageCounter() {
  g_signal_remove_emission_hook(withReplySignal_, withReplyHook_);
  g_signal_remove_emission_hook(withoutReplySignal_, withoutReplyHook_);
  g_type_class_unref(managerClass_);
}

// Returning TRUE keeps the hook installed; each emission of either signal adds one, whatever its
// handler name.
gboolean ScriptMessageCounter::onEmission(GSignalInvocationHint*, guint, const GValue*, gpointer counter) {
  ++static_cast<ScriptMessageCounter*>(counter)->count_;
  return TRUE;  // stay installed
}

}  // namespace quorvin::tests
