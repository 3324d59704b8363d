/*
 * Puts the given web view into a new GTK top-level window with a default size. The destructor
 * destroys that window explicitly, since GTK keeps top-levels alive until then.
 */
#include "tests/support/web_view_window.h"

namespace quorvin::tests {

WebViewWindow::WebViewWindow(WebKitWebView* view, int width, int height)
    : window_(shell::GObjectOwner<GtkWindow>::addReference(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)))),
      view_(view) {
  gtk_window_set_default_size(window_.get(), width, height);
  gtk_container_add(GTK_CONTAINER(window_.get()), GTK_WIDGET(view_));
}

WebViewWindow::~WebViewWindow() { gtk_widget_destroy(GTK_WIDGET(window_.get())); }

}  // namespace quorvin::tests
