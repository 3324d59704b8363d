/*
 * Builds one application window: a GTK toplevel holding a single WebKit web view, set up from the
 * window's settings and the application's surroundings. `create` runs the constructor, which fills
 * in the window and then the view, sizes them and starts loading the first page; only after that
 * does `show` make anything visible. GTK signal handlers receive this object or one of its members
 * as their data. The destructor disconnects those handlers and then destroys the window only if
 * the "destroy" signal has not yet run. `destroyed_` records whether it has, and `onDestroy` moves
 * the closed callback out before calling it.
 */
#include "shell/gtk/app_window.h"
#include "shell/gtk/render_settings.h"

#include <string_view>

#include "shell/gtk/command_channel.h"
#include "shell/gtk/frames_on_arrival.h"
#include "shell/gtk/page_scripts.h"
#include "shell/gtk/unhonoured_settings.h"
#include "shell/gtk/window_geometry.h"
#include "shell/gtk/zoom_keys.h"
#include "shell/serving/page_address.h"

namespace quorvin::shell::gtk {
namespace {

// Developer tools are there for whoever builds the program, not for its users.
#ifdef NDEBUG
constexpr bool developerToolsByDefault = false;
#else
constexpr bool developerToolsByDefault = true;
#endif

// Channels run 0–255 in `Colour` and 0–1 in GdkRGBA; for example an alpha of 128 becomes about
// 0.502.
GdkRGBA rgba(const Colour& colour) {
  return GdkRGBA{colour.red / 255.0, colour.green / 255.0, colour.blue / 255.0, colour.alpha / 255.0};
}

void paintWindowBackground(GtkWindow* window, const Colour& colour) {
  // CSS takes the colour channels as integers and alpha as a fraction, so {255, 0, 0, 128} gives
  // "rgba(255, 0, 0, 0.501961)".
  g_autofree char* css = g_strdup_printf("window { background-color: rgba(%u, %u, %u, %g); }", unsigned{colour.red},
                                         unsigned{colour.green}, unsigned{colour.blue}, colour.alpha / 255.0);
  const auto provider = GObjectOwner<GtkCssProvider>::adopt(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  // Application priority places this rule above theme rules for the window background.
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)), GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void makeTransparent(GtkWindow* window) {
  // When the screen offers no RGBA visual, the window keeps its default visual and only becomes
  // app-paintable.
  if (GdkVisual* visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(GTK_WIDGET(window))))
    gtk_widget_set_visual(GTK_WIDGET(window), visual);
  gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
}

// GTK has no switch for the maximize and minimize buttons; the window manager's functions are
// the nearest, and only window managers that read Motif hints honour them.
void restrictWindowFunctions(GtkWindow* window, const WindowSettings& settings) {
  // Example: not maximizable and not closable gives MAXIMIZE | CLOSE, and the other functions stay
  // available.
  int disabled = 0;
  if (!settings.maximizable) disabled |= GDK_FUNC_MAXIMIZE;
  if (!settings.minimizable) disabled |= GDK_FUNC_MINIMIZE;
  if (!settings.closable) disabled |= GDK_FUNC_CLOSE;
  // Without this return, a window with nothing to restrict would still be realized early.
  if (!disabled) return;
  // The GdkWindow exists only once the widget is realized; before that `gtk_widget_get_window` has
  // nothing to return.
  gtk_widget_realize(GTK_WIDGET(window));
  gdk_window_set_functions(gtk_widget_get_window(GTK_WIDGET(window)),
                           static_cast<GdkWMFunction>(GDK_FUNC_ALL | disabled));  // ALL with bits: all but those
}

void reportUnhonouredSettings(const WindowSettings& settings) {
  // Setting names are string views that need not end in NUL, so each is printed with an explicit
  // length.
  for (const auto name : unhonouredSettings(settings))
    g_message("window \"%s\": the setting \"%.*s\" cannot be honoured with GTK 3 and WebKitGTK", settings.label.c_str(),
              static_cast<int>(name.size()), name.data());
}

// Render settings are applied first, so the per-window choices below take precedence over them.
GObjectOwner<WebKitSettings> webViewSettings(const WindowSettings& settings) {
  auto webSettings = GObjectOwner<WebKitSettings>::adopt(webkit_settings_new());
  applyRenderSettings(webSettings.get());
  webkit_settings_set_enable_developer_extras(webSettings.get(),
                                              settings.developerTools.value_or(developerToolsByDefault));
  webkit_settings_set_enable_javascript(webSettings.get(), !settings.scriptsDisabled);
  if (settings.userAgent) webkit_settings_set_user_agent(webSettings.get(), settings.userAgent->c_str());
  return webSettings;
}

}  // namespace

// The window is shown only after the constructor has finished configuring it.
std::unique_ptr<AppWindow> AppWindow::create(const WindowSettings& settings, const WindowSurroundings& surroundings,
                                             WindowEvents events) {
  std::unique_ptr<AppWindow> window(new AppWindow(settings, surroundings, std::move(events)));
  window->show(settings);
  return window;
}

// Members are initialised in declaration order, so `firstPage_` is ready before `recovery_` is
// given it. `window_` keeps a reference of its own, so the pointer remains usable in the
// destructor even after GTK has destroyed the window.
AppWindow::AppWindow(const WindowSettings& settings, const WindowSurroundings& surroundings, WindowEvents events)
    : label_(settings.label),
      firstPage_(firstPageAddress(settings, surroundings.build)),
      guard_(allowedOrigins(settings, surroundings.build)),
      recovery_(settings.label, firstPage_, std::move(events.failed)),
      onClosed_(std::move(events.closed)),
      window_(GObjectOwner<GtkWindow>::addReference(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL)))) {
  reportUnhonouredSettings(settings);
  configureWindow(settings, surroundings);
  // The view must exist before `applyGeometry`, which is given its widget.
  configureWebView(settings, surroundings);
  applyGeometry(window_.get(), GTK_WIDGET(webView_.get()), settings);
  restrictWindowFunctions(window_.get(), settings);
  // Loading comes last, so the guard and recovery already watch the view when the first navigation
  // starts.
  webkit_web_view_load_uri(webView_.get(), firstPage_.c_str());
}

AppWindow::~AppWindow() {
  // Disconnecting first means that destroying the window below cannot run `onDestroy`, so the
  // application is not told. It also stops any callback from reaching members that are being torn
  // down.
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  g_signal_handlers_disconnect_by_data(webView_.get(), &guard_);
  g_signal_handlers_disconnect_by_data(webView_.get(), &fileDrop_);
  g_signal_handlers_disconnect_by_data(webView_.get(), &recovery_);
  // After the "destroy" signal has run, the window is already gone and must not be destroyed a
  // second time.
  if (!destroyed_) gtk_widget_destroy(GTK_WIDGET(window_.get()));
}

void AppWindow::configureWindow(const WindowSettings& settings, const WindowSurroundings& surroundings) {
  GtkWindow* window = window_.get();
  gtk_window_set_role(window, settings.label.c_str());
  gtk_window_set_title(window, settings.title.c_str());
  if (settings.windowClassName) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS  // the only way to name one window's class
    gtk_window_set_wmclass(window, settings.windowClassName->c_str(), settings.windowClassName->c_str());
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
  if (surroundings.icon) gtk_window_set_icon(window, surroundings.icon);
  if (surroundings.parent) gtk_window_set_transient_for(window, surroundings.parent);

  gtk_window_set_decorated(window, settings.decorations);
  gtk_window_set_deletable(window, settings.closable);
  gtk_window_set_keep_above(window, settings.alwaysOnTop);
  gtk_window_set_keep_below(window, settings.alwaysBelow);
  gtk_window_set_skip_taskbar_hint(window, settings.skipTaskBar);
  gtk_window_set_accept_focus(window, settings.focusable);
  // Example: a focusable window with `takeFocus` off accepts focus later but does not take it when
  // mapped.
  gtk_window_set_focus_on_map(window, settings.focusable && settings.takeFocus);
  if (settings.onAllWorkspaces) gtk_window_stick(window);
  if (settings.maximized) gtk_window_maximize(window);
  if (settings.fullScreen) gtk_window_fullscreen(window);
  // GTK keeps the preference per screen: it is the application's theme, not only this window's.
  if (settings.theme)
    g_object_set(gtk_widget_get_settings(GTK_WIDGET(window)), "gtk-application-prefer-dark-theme",
                 *settings.theme == Theme::dark, nullptr);
  if (settings.transparent) makeTransparent(window);
  drawFramesOnArrival(window);
  if (settings.backgroundColour) paintWindowBackground(window, *settings.backgroundColour);

  // Returning TRUE from "delete-event" stops the default handler, so close requests are ignored.
  // The handler is connected only for windows that must not close.
  if (!settings.closable) g_signal_connect(window, "delete-event", G_CALLBACK(&AppWindow::onDeleteRefused), this);
  // Connected for every window, so any destruction path marks the window destroyed and reports it
  // closed.
  g_signal_connect(window, "destroy", G_CALLBACK(&AppWindow::onDestroy), this);
}

void AppWindow::configureWebView(const WindowSettings& settings, const WindowSurroundings& surroundings) {
  // The command channel needs a content manager of the view's own.
  const auto contentManager = GObjectOwner<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
  if (surroundings.security.freezePrototype) addPrototypeFreeze(contentManager.get());
  if (surroundings.pageScripts) addPageScripts(contentManager.get(), *surroundings.pageScripts);

  const auto webSettings = webViewSettings(settings);
  // A newly made widget reference is floating. `addReference` sinks it, so this owner holds a
  // reference apart from the one the container takes later.
  webView_ = GObjectOwner<WebKitWebView>::addReference(
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", surroundings.webContext, "user-content-manager",
                                   contentManager.get(), "settings", webSettings.get(), nullptr)));
  WebKitWebView* view = webView_.get();

  // Transparency wins: with both `transparent` and a background colour set, the view is cleared to
  // zero alpha and the colour is used only by the window's CSS.
  if (settings.transparent) {
    const GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  } else if (settings.backgroundColour) {
    const auto colour = rgba(*settings.backgroundColour);
    webkit_web_view_set_background_color(view, &colour);
  }

  guard_.watch(view);
  recovery_.watch(view);
  if (settings.dragDropHandling) fileDrop_.watch(view);
  if (settings.zoomHotKeys) enableZoomHotKeys(view);
  // The label fills both parts of the source.
  installCommandChannel(view, surroundings.accessAuthority, CommandSource{settings.label, settings.label});

  gtk_container_add(GTK_CONTAINER(window_.get()), GTK_WIDGET(view));
}

void AppWindow::show(const WindowSettings& settings) {
  // The view is shown unconditionally, so that a window shown later appears with its content.
  gtk_widget_show(GTK_WIDGET(webView_.get()));
  if (!settings.visible) return;
  gtk_widget_show(GTK_WIDGET(window_.get()));
  // Presenting and focusing happen only when the window both takes focus and can accept it.
  if (!settings.takeFocus || !settings.focusable) return;
  gtk_window_present(window_.get());
  gtk_widget_grab_focus(GTK_WIDGET(webView_.get()));
}

// Refuses every close request by reporting the event as handled.
gboolean AppWindow::onDeleteRefused(GtkWidget*, GdkEvent*, gpointer) { return TRUE; }

void AppWindow::onDestroy(GtkWidget*, gpointer self) {
  auto& window = *static_cast<AppWindow*>(self);
  // Set before the callback, because the callback may destroy this object, and then the destructor
  // must not destroy the window again.
  window.destroyed_ = true;
  // The receiver may release this window, and with it the member.
  const auto closed = std::move(window.onClosed_);
  if (closed) closed();
}

}  // namespace quorvin::shell::gtk
