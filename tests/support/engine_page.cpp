/*
 * Drives one shell window's web view for tests. The constructor finds the native window and view
 * by label and starts watching loads, and scripts run in the page through runPageScript. Clicks
 * and keys go through xdotool to the X window whose id xWindowId gives, and click turns an
 * element's page position into screen coordinates.
 */
#include "tests/support/engine_page.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "tests/support/keymap_letters.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/process_run.h"

namespace quorvin::tests {
namespace {

// Throws with the window label when the lookup gave null, and otherwise passes the pointer
// through, so the constructor cannot keep a null member.
template <class Native>
Native* found(Native* native, std::string_view windowLabel) {
  if (!native) throw std::runtime_error("the shell has no window \"" + std::string(windowLabel) + "\"");
  return native;
}

}  // namespace

// Members are set in declaration order, so load_ is made from view_ only after view_ has been
// checked.
EnginePage::EnginePage(shell::Application& application, std::string_view windowLabel)
    : window_(found(shell::gtk::nativeWindow(application, windowLabel), windowLabel)),
      view_(found(shell::gtk::nativeWebView(application, windowLabel), windowLabel)),
      load_(view_) {}

std::string EnginePage::xWindowId() const {
  return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(window_))));
}

void EnginePage::waitForLoad() {
  load_.waitForFinish(30s);
  // Waits two animation frames after the load: the first callback runs before a paint, and the
  // second runs once a frame has been produced.
  run("await new Promise(painted => requestAnimationFrame(() => requestAnimationFrame(painted)));");
}

void EnginePage::waitUntil(std::string_view condition, std::chrono::milliseconds timeout) {
  // Boolean() lets any truthy value count. The deadline is checked only after a false result, so a
  // condition that is already true never times out, and between polls the main loop runs for 20
  // ms.
  const std::string body = "return Boolean(" + std::string(condition) + ");";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!run(body).boolean()) {
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("timed out waiting for " + std::string(condition));
    iterateFor(20ms);
  }
}

void EnginePage::focusWindow() { runToSuccess({QUORVIN_XDOTOOL, "windowfocus", "--sync", xWindowId()}); }

void EnginePage::click(std::string_view selector) {
  g_autoptr(GVariantDict) arguments = g_variant_dict_new(nullptr);
  g_variant_dict_insert(arguments, "selector", "s", std::string(selector).c_str());
  const auto box =
      run("const element = document.querySelector(selector);"
          "if (!element) throw new Error('nothing matches ' + selector);"
          "const box = element.getBoundingClientRect();"
          "return {x: box.left + box.width / 2, y: box.top + box.height / 2};",
          g_variant_dict_end(arguments));

  // The page's CSS pixels are the view's pixels (scale 1 under Xvfb); the view lies in the window.
  int viewX = 0, viewY = 0, originX = 0, originY = 0;
  gtk_widget_translate_coordinates(GTK_WIDGET(view_), GTK_WIDGET(window_), 0, 0, &viewX, &viewY);
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &originX, &originY);
  // Screen point = window origin + view offset in the window + element centre, rounded. For
  // example, origin 190,162, view at 0,0 and centre 100.4,50.6 give 290,213.
  const long x = originX + viewX + std::lround(box["x"].number());
  const long y = originY + viewY + std::lround(box["y"].number());
  runToSuccess({QUORVIN_XDOTOOL, "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

void EnginePage::pressKeys(std::initializer_list<std::string_view> keys) {
  // 50 ms between key presses.
  std::vector<std::string> command{QUORVIN_XDOTOOL, "key", "--delay", "50"};
  for (const auto key : keys) command.emplace_back(key);
  runToSuccess(command);
}

void EnginePage::type(std::string_view text) {
  // The keymap change is made before xdotool sends the text. The "--" ends xdotool's options, so
  // text that starts with '-' is typed.
  addMissingLettersToKeymap(gtk_widget_get_display(GTK_WIDGET(window_)), text);
  runToSuccess({QUORVIN_XDOTOOL, "type", "--delay", "30", "--", std::string(text)});
}

}  // namespace quorvin::tests
