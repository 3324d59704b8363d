/*
 * Looks up a window's GTK objects by label, giving null unless the application is a
 * RunningApplication with an open window of that label.
 */
#include "shell/gtk/native_windows.h"

#include "shell/gtk/running_application.h"

namespace quorvin::shell::gtk {
namespace {

const AppWindow* appWindow(Application& application, std::string_view label) {
  // Any other Application type yields null here rather than an error.
  const auto* running = dynamic_cast<const RunningApplication*>(&application);
  return running ? running->find(label) : nullptr;
}

}  // namespace

GtkWindow* nativeWindow(Application& application, std::string_view label) {
  const auto* window = appWindow(application, label);
  return window ? window->window() : nullptr;
}

WebKitWebView* nativeWebView(Application& application, std::string_view label) {
  const auto* window = appWindow(application, label);
  return window ? window->webView() : nullptr;
}

}  // namespace quorvin::shell::gtk
