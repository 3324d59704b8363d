#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/gobject_owner.h"

namespace quorvin::tests {

// A top-level window around one web view, for a page shown without the shell. The window is
// destroyed with this object, and the view with it.
class WebViewWindow {
 public:
  // Takes `view`, a web view that no container holds yet, into a new window whose content area is
  // `width` × `height` pixels.
  WebViewWindow(WebKitWebView* view, int width, int height);
  ~WebViewWindow();
  WebViewWindow(const WebViewWindow&) = delete;
  WebViewWindow& operator=(const WebViewWindow&) = delete;

  GtkWindow* window() const noexcept { return window_.get(); }
  WebKitWebView* view() const noexcept { return view_; }

  void show() { gtk_widget_show_all(GTK_WIDGET(window_.get())); }

 private:
  // GTK holds a top-level window until it is destroyed; this reference keeps it valid until then.
  shell::GObjectOwner<GtkWindow> window_;
  WebKitWebView* view_;  // the window's
};

}  // namespace quorvin::tests
