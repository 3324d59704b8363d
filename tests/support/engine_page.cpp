#include "tests/support/engine_page.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cmath>
#include <optional>
#include <stdexcept>

#include "tests/support/main_loop_wait.h"
#include "tests/support/process_run.h"

namespace quorvin::tests {
namespace {

std::string windowId(GtkWindow* window) {
  return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window))));
}

}  // namespace

EnginePage::EnginePage(shell::Application& application, std::string_view windowLabel)
    : window_(shell::gtk::nativeWindow(application, windowLabel)), view_(shell::gtk::nativeWebView(application, windowLabel)) {
  if (!window_ || !view_) throw std::runtime_error("the shell has no window \"" + std::string(windowLabel) + "\"");
  loadHandler_ = g_signal_connect(view_, "load-changed", G_CALLBACK(&EnginePage::onLoadChanged), this);
}

EnginePage::~EnginePage() { g_signal_handler_disconnect(view_, loadHandler_); }

void EnginePage::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer page) {
  if (event == WEBKIT_LOAD_FINISHED) static_cast<EnginePage*>(page)->loadFinished_ = true;
}

void EnginePage::waitForLoad() {
  iterateUntil([this] { return loadFinished_; }, 30s, "the page to load");
  run("await new Promise(painted => requestAnimationFrame(() => requestAnimationFrame(painted)));");
}

PageValue EnginePage::run(std::string_view body, GVariant* arguments, std::chrono::milliseconds timeout) {
  struct Call {
    bool settled = false;
    std::optional<PageValue> value;
    std::string failure;
  } call;
  const std::string source(body);
  // Ours whether or not WebKit sinks a floating argument.
  g_autoptr(GVariant) ownedArguments = arguments ? g_variant_ref_sink(arguments) : nullptr;
  webkit_web_view_call_async_javascript_function(
      view_, source.c_str(), static_cast<gssize>(source.size()), ownedArguments, nullptr, nullptr, nullptr,
      [](GObject* view, GAsyncResult* result, gpointer data) {
        auto& settled = *static_cast<Call*>(data);
        g_autoptr(GError) error = nullptr;
        auto value = shell::GObjectOwner<JSCValue>::adopt(
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error));
        if (value)
          settled.value.emplace(std::move(value));
        else
          settled.failure = error ? error->message : "no value";
        settled.settled = true;
      },
      &call);
  // The callback refers to `call`, so this frame waits for it even past the deadline.
  try {
    iterateUntil([&] { return call.settled; }, timeout, "a script in the page");
  } catch (...) {
    iterateUntil([&] { return call.settled; }, 60s, "a script in the page, after its deadline");
    throw;
  }
  if (!call.value) throw std::runtime_error("the script failed: " + call.failure + "\n" + source);
  return std::move(*call.value);
}

void EnginePage::waitUntil(std::string_view condition, std::chrono::milliseconds timeout) {
  const std::string body = "return Boolean(" + std::string(condition) + ");";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!run(body).boolean()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("timed out waiting for " + std::string(condition));
    iterateFor(20ms);
  }
}

void EnginePage::focusWindow() { runToSuccess({QUORVIN_XDOTOOL, "windowfocus", "--sync", windowId(window_)}); }

void EnginePage::click(std::string_view selector) {
  g_autoptr(GVariantDict) arguments = g_variant_dict_new(nullptr);
  g_variant_dict_insert(arguments, "selector", "s", std::string(selector).c_str());
  const auto box = run(
      "const element = document.querySelector(selector);"
      "if (!element) throw new Error('nothing matches ' + selector);"
      "const box = element.getBoundingClientRect();"
      "return {x: box.left + box.width / 2, y: box.top + box.height / 2};",
      g_variant_dict_end(arguments));

  // The page's CSS pixels are the view's pixels (scale 1 under Xvfb); the view lies in the window.
  int viewX = 0, viewY = 0, originX = 0, originY = 0;
  gtk_widget_translate_coordinates(GTK_WIDGET(view_), GTK_WIDGET(window_), 0, 0, &viewX, &viewY);
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &originX, &originY);
  const long x = originX + viewX + std::lround(box["x"].number());
  const long y = originY + viewY + std::lround(box["y"].number());
  runToSuccess({QUORVIN_XDOTOOL, "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void EnginePage::type(std::string_view text) {
  // xdotool types a letter the keymap lacks (an accent on a US keymap) by remapping a spare key for
  // a moment; on a loaded machine the key can arrive after the mapping is undone. Such letters go
  // one at a time with a long hold, the others in runs.
  std::size_t start = 0;
  while (start < text.size()) {
    const bool plain = static_cast<unsigned char>(text[start]) < 0x80;
    std::size_t end = start + 1;
    if (plain)
      while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80) ++end;
    else
      while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    runToSuccess(
        {QUORVIN_XDOTOOL, "type", "--delay", plain ? "30" : "250", "--", std::string(text.substr(start, end - start))});
    start = end;
  }
}

}  // namespace quorvin::tests
