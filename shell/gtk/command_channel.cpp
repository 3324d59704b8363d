/*
 * Connects a page's script to the host through a WebKit script message handler that supports
 * replies. `installCommandChannel` registers the handler name on the view's content manager. It
 * attaches a heap-allocated `ChannelState` to the message signal, to be freed along with the
 * signal's closure, and injects the bridge script. Each message passes through `onCommandMessage`
 * to `answerMessage`, which parses it and asks the gate for a decision using the page's current
 * origin. `reply` then either rejects the page's promise or resolves it with the answer's JSON
 * converted to a JavaScript value.
 */
#include "shell/gtk/command_channel.h"

#include <memory>
#include <string>
#include <variant>

#include "shell/access/command_answer.h"
#include "shell/access/command_gate.h"
#include "shell/access/page_origin.h"
#include "shell/gobject_owner.h"
#include "shell/gtk/command_message.h"
#include "shell/gtk/page_scripts.h"

namespace quorvin::shell::gtk {
namespace {

// Captures the channel before any page script runs, so the page cannot swap it out from under
// `invoke`; an async function turns a payload that cannot be sent into a rejection.
std::string bridgeScript() {
  // The handler name is spliced in between raw strings, so with "quorvinCommand" the channel is
  // `window.webkit.messageHandlers.quorvinCommand`. `defineProperty` with only a value leaves
  // `window.quorvin` non-writable and non-configurable, and `freeze` keeps `invoke` from being
  // replaced.
  return std::string(R"js((() => {
  "use strict";
  const channel = window.webkit.messageHandlers.)js") +
         commandChannelName + R"js(;
  const post = channel.postMessage.bind(channel);
  // A value the engine cannot send is dropped without an answer; cloning first rejects it here.
  const clone = window.structuredClone;
  const invoke = async (command, payload = null) => {
    const message = { command, payload };
    clone(message);
    return post(message);
  };
  Object.defineProperty(window, "quorvin", { value: Object.freeze({ invoke }) });
})();
)js";
}

// What one view's channel needs to answer a message.
struct ChannelState {
  ChannelState(WebKitWebView* channelView, const AccessAuthority& gate, CommandSource sender)
      : authority(gate), source(std::move(sender)) {
    // A weak reference means the state never keeps the view alive.
    g_weak_ref_init(&view, channelView);
  }
  ~ChannelState() { g_weak_ref_clear(&view); }
  ChannelState(const ChannelState&) = delete;
  ChannelState& operator=(const ChannelState&) = delete;

  const AccessAuthority& authority;
  CommandSource source;
  GWeakRef view;  // the content manager may outlive its view
};

PageOrigin originOfView(ChannelState& state) {
  // `g_weak_ref_get` gives a strong reference or null, and adopting it releases the reference on
  // return. With no view or no URI, the origin is computed from the empty string.
  const auto view = GObjectOwner<WebKitWebView>::adopt(static_cast<WebKitWebView*>(g_weak_ref_get(&state.view)));
  const char* uri = view ? webkit_web_view_get_uri(view.get()) : nullptr;
  // The origin is read when each message arrives, so it follows the page through navigations.
  return pageOriginOf(uri ? uri : "");
}

CommandAnswer answerMessage(ChannelState& state, JSCValue* message) {
  auto parsed = parseCommandMessage(message);
  // A malformed message is rejected before the gate is consulted.
  if (const auto* failure = std::get_if<MalformedMessage>(&parsed)) return CommandRejected{failure->message};
  const auto& command = std::get<CommandMessage>(parsed);
  return answerCommand(decideCommand(state.authority, command.command, state.source, originOfView(state)));
}

void reply(WebKitScriptMessageReply* reply, JSCValue* message, const CommandAnswer& answer) {
  if (const auto* rejected = std::get_if<CommandRejected>(&answer)) {
    webkit_script_message_reply_return_error_message(reply, rejected->message.c_str());
    return;
  }
  const auto& resolved = std::get<CommandResolved>(answer);
  // The resolved value must be JSON text. For example "{}" becomes an empty object, while text
  // that does not parse yields null and the promise is rejected.
  const auto value =
      GObjectOwner<JSCValue>::adopt(jsc_value_new_from_json(jsc_value_get_context(message), resolved.value.c_str()));
  if (value)
    webkit_script_message_reply_return_value(reply, value.get());
  else
    webkit_script_message_reply_return_error_message(reply, "Command result is not JSON data");
}

gboolean onCommandMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* messageReply,
                          gpointer data) {
  // Nothing may unwind into WebKit, and the page's promise must settle in every case.
  try {
    reply(messageReply, message, answerMessage(*static_cast<ChannelState*>(data), message));
  } catch (...) {
    webkit_script_message_reply_return_error_message(messageReply, "Command could not be handled");
  }
  // Every path above has already replied, so TRUE tells WebKit the reply is taken care of.
  return TRUE;
}

}  // namespace

void installCommandChannel(WebKitWebView* view, const AccessAuthority& authority, CommandSource source) {
  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  // Registration fails when the name is already taken in the default script world. In that case no
  // state is attached and no bridge is injected.
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(manager, commandChannelName, nullptr)) {
    g_critical("the command channel \"%s\" is already registered with this view's content manager", commandChannelName);
    return;
  }

  auto state = std::make_unique<ChannelState>(view, authority, std::move(source));
  const std::string signal = std::string("script-message-with-reply-received::") + commandChannelName;
  // The state now belongs to the signal connection and is deleted through the closure notify when
  // the handler is disconnected.
  g_signal_connect_data(
      manager, signal.c_str(), G_CALLBACK(onCommandMessage), state.release(),
      [](gpointer data, GClosure*) { delete static_cast<ChannelState*>(data); }, G_CONNECT_DEFAULT);

  // Only the top frame receives `window.quorvin`.
  addScriptAtDocumentStart(manager, bridgeScript().c_str(), ScriptFrames::topOnly);
}

}  // namespace quorvin::shell::gtk
