#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string_view>

#include "shell/application.h"

namespace quorvin::shell::gtk {

// The GTK window and the web view behind a window of an application that this backend runs, for
// code that knows it runs on GTK (tests, tools). Null when there is no window with this label.
GtkWindow* nativeWindow(Application& application, std::string_view label);
WebKitWebView* nativeWebView(Application& application, std::string_view label);

}  // namespace quorvin::shell::gtk
