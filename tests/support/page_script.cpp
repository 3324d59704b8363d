/*
 * Drives page JavaScript and page loads from a test while the main context keeps running.
 * runPageScript starts an async call and waits on a PendingScript that it shares with onSettled.
 * PageLoadWatch relies on a load-changed handler that sets a flag, which waitForFinish waits for.
 */
#include "tests/support/page_script.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/main_loop_wait.h"

namespace quorvin::tests {
namespace {

// Shared with the call's callback, which may come after the caller has stopped waiting.
struct PendingScript {
  bool settled = false;
  std::optional<PageValue> value;
  std::string failure;
};

void onSettled(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes over the heap-allocated shared_ptr that runPageScript passed and frees it on return. The
  // PendingScript therefore stays alive for a callback that comes after the caller gave up.
  const std::unique_ptr<std::shared_ptr<PendingScript>> held(static_cast<std::shared_ptr<PendingScript>*>(data));
  auto& script = **held;
  g_autoptr(GError) error = nullptr;
  auto value = shell::GObjectOwner<JSCValue>::adopt(
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
  if (value)
    script.value.emplace(std::move(value));
  else
    script.failure = error ? error->message : "no value";
  script.settled = true;
}

}  // namespace

PageValue runPageScript(WebKitWebView* view, std::string_view body, GVariant* arguments,
                        std::chrono::milliseconds timeout) {
  // Copied so that c_str gives a terminated string and the source can be appended to error
  // messages.
  const std::string source(body);
  // Ours whether or not WebKit sinks a floating argument.
  g_autoptr(GVariant) ownedArguments = arguments ? g_variant_ref_sink(arguments) : nullptr;
  const auto script = std::make_shared<PendingScript>();
  webkit_web_view_call_async_javascript_function(view, source.c_str(), static_cast<gssize>(source.size()),
                                                 ownedArguments, nullptr, nullptr, nullptr, onSettled,
                                                 new std::shared_ptr<PendingScript>(script));
  // On timeout the call is left running; its callback still writes into a live PendingScript
  // through its own shared_ptr.
  if (!iterateUntilOrTimeout([&] { return script->settled; }, timeout))
    throw std::runtime_error("the script did not settle within " + std::to_string(timeout.count()) + " ms\n" + source);
  if (!script->value) throw std::runtime_error("the script failed: " + script->failure + "\n" + source);
  return std::move(*script->value);
}

// The reference keeps the view alive as long as the watch, so the destructor can still look up the
// handler. `this` is given to the handler, and the watch can be neither copied nor moved, so that
// pointer stays valid.
PageLoadWatch::PageLoadWatch(WebKitWebView* view)
    : view_(shell::GObjectOwner<WebKitWebView>::addReference(view)),
      handler_(g_signal_connect(view, "load-changed", G_CALLBACK(&PageLoadWatch::onLoadChanged), this)) {}

// Destroying a view drops its handlers.
PageLoadWatch::~PageLoadWatch() {
  if (g_signal_handler_is_connected(view_.get(), handler_)) g_signal_handler_disconnect(view_.get(), handler_);
}

void PageLoadWatch::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer watch) {
  // The flag is never reset, so once a load has finished every later wait on the same watch
  // returns at once.
  if (event == WEBKIT_LOAD_FINISHED) static_cast<PageLoadWatch*>(watch)->finished_ = true;
}

void PageLoadWatch::waitForFinish(std::chrono::milliseconds timeout) {
  iterateUntil([this] { return finished_; }, timeout, "the page to load");
}

void loadPage(WebKitWebView* view, const char* uri, std::chrono::milliseconds timeout) {
  PageLoadWatch load(view);
  webkit_web_view_load_uri(view, uri);
  load.waitForFinish(timeout);
}

}  // namespace quorvin::tests
