#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "shell/application.h"
#include "shell/gtk/native_windows.h"
#include "tests/support/page_script.h"
#include "tests/support/page_value.h"

namespace quorvin::tests {

using namespace std::chrono_literals;

// The page in one of the shell's windows, driven from the start-up hook: scripts run in the
// page, and real input reaches it through the X server (xdotool), as a user's would.
class EnginePage {
 public:
  EnginePage(shell::Application& application, std::string_view windowLabel);
  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;

  WebKitWebView* view() const noexcept { return view_; }
  // The X window's id in decimal, for the programs that act on it.
  std::string xWindowId() const;

  // Waits until the first load has finished and the page has painted a frame.
  void waitForLoad();

  // Runs a script in the page, as runPageScript does.
  PageValue run(std::string_view body, GVariant* arguments = nullptr, std::chrono::milliseconds timeout = 20s) {
    return runPageScript(view_, body, arguments, timeout);
  }
  // Polls `condition` (an expression) until it is true.
  void waitUntil(std::string_view condition, std::chrono::milliseconds timeout = 10s);

  // Gives the window the keyboard focus (there is no window manager to do it).
  void focusWindow();
  // A real click in the middle of the element that `selector` finds.
  void click(std::string_view selector);
  // Real key presses for each character of `text` (UTF-8), into whatever has the focus.
  void type(std::string_view text);
  // Real presses of the named keys (X key names: "Tab", "Return"), one after another.
  void pressKeys(std::initializer_list<std::string_view> keys);

 private:
  GtkWindow* window_;
  WebKitWebView* view_;
  PageLoadWatch load_;
};

}  // namespace quorvin::tests
