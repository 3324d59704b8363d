#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/access/access_authority.h"
#include "shell/configuration/build_settings.h"
#include "shell/configuration/security_settings.h"
#include "shell/configuration/window_settings.h"
#include "shell/error.h"
#include "shell/gobject_owner.h"
#include "shell/gtk/file_drop.h"
#include "shell/gtk/navigation_guard.h"
#include "shell/gtk/web_process_recovery.h"

namespace quorvin::shell::gtk {

// What a window takes from the application when it is made; all of it outlives the window.
struct WindowSurroundings {
  const BuildSettings& build;
  const SecuritySettings& security;
  const AccessAuthority& accessAuthority;
  WebKitWebContext* webContext;
  // Null when the application has no window icon.
  GdkPixbuf* icon;
  // The window this one belongs to, or null.
  GtkWindow* parent;
  // Scripts that plug-ins add to every page, or null.
  const std::vector<std::string_view>* pageScripts;
};

// What a window tells the application.
struct WindowEvents {
  // Runs once when the window is gone.
  std::function<void()> closed;
  // The window cannot go on: its page cannot be kept running.
  std::function<void(Error)> failed;
};

// One window of the application with its web view, made from its settings.
class AppWindow {
 public:
  // Makes the window and starts loading its first page.
  static std::unique_ptr<AppWindow> create(const WindowSettings& settings, const WindowSurroundings& surroundings,
                                           WindowEvents events);
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;
  // Destroys the window if it is still open, without telling the application.
  ~AppWindow();

  const std::string& label() const { return label_; }
  GtkWindow* window() const { return window_.get(); }
  WebKitWebView* webView() const { return webView_.get(); }

 private:
  AppWindow(const WindowSettings& settings, const WindowSurroundings& surroundings, WindowEvents events);

  void configureWindow(const WindowSettings& settings, const WindowSurroundings& surroundings);
  void configureWebView(const WindowSettings& settings, const WindowSurroundings& surroundings);
  void show(const WindowSettings& settings);

  static gboolean onDeleteRefused(GtkWidget* window, GdkEvent* event, gpointer self);
  static void onDestroy(GtkWidget* window, gpointer self);

  std::string label_;
  // The address its web view loads first, and again when its web process was lost.
  std::string firstPage_;
  NavigationGuard guard_;
  FileDrop fileDrop_;
  WebProcessRecovery recovery_;
  std::function<void()> onClosed_;
  GObjectOwner<GtkWindow> window_;
  GObjectOwner<WebKitWebView> webView_;
  bool destroyed_ = false;
};

}  // namespace quorvin::shell::gtk
