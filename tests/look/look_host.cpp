// Shows the page in a WebKitGTK view drawn one of three ways, brings it to one of its screens and
// photographs the window as the X server shows it:
//
//   quorvin_look_host --rendering engine-default|shell-chosen|flat --screen selector|game|results|again
//                     [--stripes] --out FILE.png
//
// "again" is the game screen once more after a finished test and "Try Again": the overlay's area
// must be drawn anew when it goes.
//
// engine-default is WebKitGTK's own composited drawing, shell-chosen applies the shell's render
// settings, environment and prompt drawing, flat turns hardware acceleration off (the engine then
// draws no backdrop filter; the tests use it to show that their blur checks notice a missing blur).
// --stripes puts sharp stripes behind the page, so that a blur of what lies behind the panel
// shows. Next to the picture it writes FILE.json with the places of the elements the blur checks
// look at.
//
// What would differ between two runs is held still: the words (Math.random is seeded), the clock
// (Date.now stands still, so the figures stay 0), the text box's caret (transparent) and the
// blinking mark (paused at its first key frame once it has run for a while).

#include "shell/gtk/engine_environment.h"
#include "shell/gtk/frames_on_arrival.h"
#include "shell/gtk/render_settings.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "shell/gobject_owner.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/page_script.h"
#include "tests/support/web_view_window.h"

namespace {

constexpr int windowWidth = 900;
constexpr int windowHeight = 700;

enum class Rendering { EngineDefault, ShellChosen, Flat };

struct Options {
  Rendering rendering = Rendering::EngineDefault;
  std::string screen = "selector";
  bool stripes = false;
  std::string out;
};

constexpr std::string_view steadyPageScript = R"js(
(() => {
  let state = 0x2f6b1d3;
  Math.random = () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const now = Date.now();
  Date.now = () => now;
})();
)js";

constexpr std::string_view steadyPageStyle = "textarea { caret-color: transparent !important; }";

// An image, not a gradient: the engine paints some tiles on the processor and some with GL as the
// load of the moment decides, and hard-stopped gradients come out differently on the two, while
// a repeated picture lands on the same pixels.
constexpr std::string_view stripesStyle =
    "body { background: #fff url(\"data:image/svg+xml,<svg xmlns='http://www.w3.org/2000/svg' width='6' height='6'>"
    "<rect width='3' height='6'/></svg>\") !important; }";

// Runs in the page: reach the screen, let the mark blink through some frames (so that partial
// updates of the drawing happen), stop every animation at its start, and say where things are.
constexpr std::string_view driveToScreenBody = R"js(
const frames = count => new Promise(done => {
  const step = left => left ? requestAnimationFrame(() => step(left - 1)) : done();
  step(count);
});
const place = element => {
  const r = element.getBoundingClientRect();
  return { x: Math.round(r.left), y: Math.round(r.top), width: Math.round(r.width), height: Math.round(r.height) };
};
await document.fonts.ready;
if (screen !== 'selector') document.querySelector('.btn-lang').click();
const type = text => {
  userInput.value = text;
  userInput.dispatchEvent(new Event('input'));
};
if (screen === 'results' || screen === 'again') for (let round = 0; round < 3; round++) type(currentText);
if (screen === 'again') {
  await frames(3);
  tryAgainBtn.click();
}
if (screen === 'game' || screen === 'again') type(currentText.slice(0, 5) + '##');
await frames(3);
await new Promise(done => setTimeout(done, 1200));
for (const animation of document.getAnimations()) {
  animation.pause();
  animation.currentTime = 0;
}
await frames(3);
const visibleHeading = [...document.querySelectorAll('.header h1')].find(h => h.offsetParent !== null);
return JSON.stringify({
  container: place(document.querySelector('.container')),
  heading: place(visibleHeading),
  card: place(document.querySelector('.results-card')),
});
)js";

// Redrawing a part of the panel (the clock's figures every 200 ms) may shift its blurred backdrop by
// one level here and there; that is rest, not change.
bool nearlySamePixels(GdkPixbuf* a, GdkPixbuf* b) {
  constexpr int tolerance = 2;
  if (gdk_pixbuf_get_rowstride(a) != gdk_pixbuf_get_rowstride(b) ||
      gdk_pixbuf_get_height(a) != gdk_pixbuf_get_height(b))
    return false;
  const auto size = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(a)) * gdk_pixbuf_get_height(a);
  const guint8* first = gdk_pixbuf_read_pixels(a);
  const guint8* second = gdk_pixbuf_read_pixels(b);
  for (std::size_t index = 0; index < size; ++index)
    if (std::abs(first[index] - second[index]) > tolerance) return false;
  return true;
}

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds timeLeft(Clock::time_point deadline) {
  return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                  std::chrono::milliseconds(0));
}

// The picture is taken once the window has shown the same pixels three times running: the
// compositor may still be catching up with the page's last change.
quorvin::shell::GObjectOwner<GdkPixbuf> photographWhenSteady(GtkWindow* window, Clock::time_point deadline) {
  quorvin::shell::GObjectOwner<GdkPixbuf> previous;
  int unchangedCaptures = 0;
  for (int captures = 0;;) {
    quorvin::tests::iterateFor(std::chrono::milliseconds(250));
    if (Clock::now() > deadline) throw std::runtime_error("the page did not reach its screen in time");
    auto now = quorvin::shell::GObjectOwner<GdkPixbuf>::adopt(
        gdk_pixbuf_get_from_window(gtk_widget_get_window(GTK_WIDGET(window)), 0, 0, windowWidth, windowHeight));
    if (!now) throw std::runtime_error("the window could not be photographed");
    unchangedCaptures = previous && nearlySamePixels(previous.get(), now.get()) ? unchangedCaptures + 1 : 0;
    previous = std::move(now);
    if (unchangedCaptures >= 2) return previous;
    if (++captures >= 40) throw std::runtime_error("the window never came to rest");
  }
}

WebKitUserContentManager* steadyPageContent(bool stripes) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  g_autoptr(WebKitUserScript) script =
      webkit_user_script_new(steadyPageScript.data(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  std::string style(steadyPageStyle);
  if (stripes) style.append("\n").append(stripesStyle);
  g_autoptr(WebKitUserStyleSheet) sheet = webkit_user_style_sheet_new(
      style.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_STYLE_LEVEL_USER, nullptr, nullptr);
  webkit_user_content_manager_add_style_sheet(content, sheet);
  return content;
}

WebKitSettings* settingsFor(Rendering rendering) {
  WebKitSettings* settings = webkit_settings_new();
  if (rendering == Rendering::ShellChosen) quorvin::shell::gtk::applyRenderSettings(settings);
  if (rendering == Rendering::Flat)
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  g_autofree gchar* rendering = nullptr;
  g_autofree gchar* screen = nullptr;
  g_autofree gchar* out = nullptr;
  gboolean stripes = FALSE;
  GOptionEntry entries[] = {
      {"rendering", 0, 0, G_OPTION_ARG_STRING, &rendering, "engine-default, shell-chosen or flat", "HOW"},
      {"screen", 0, 0, G_OPTION_ARG_STRING, &screen, "selector, game, results or again", "SCREEN"},
      {"stripes", 0, 0, G_OPTION_ARG_NONE, &stripes, "sharp stripes behind the page", nullptr},
      {"out", 0, 0, G_OPTION_ARG_FILENAME, &out, "where the PNG goes", "FILE"},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_autoptr(GOptionContext) context = g_option_context_new(nullptr);
  g_option_context_add_main_entries(context, entries, nullptr);
  g_autoptr(GError) error = nullptr;
  if (!g_option_context_parse(context, &argc, &argv, &error)) throw std::runtime_error(error->message);
  const std::string_view how = rendering ? rendering : "";
  if (how == "engine-default")
    options.rendering = Rendering::EngineDefault;
  else if (how == "shell-chosen")
    options.rendering = Rendering::ShellChosen;
  else if (how == "flat")
    options.rendering = Rendering::Flat;
  else
    throw std::runtime_error("--rendering must be engine-default, shell-chosen or flat");
  options.screen = screen ? screen : "";
  if (options.screen != "selector" && options.screen != "game" && options.screen != "results" &&
      options.screen != "again")
    throw std::runtime_error("--screen must be selector, game, results or again");
  if (!out) throw std::runtime_error("--out is missing");
  options.out = out;
  options.stripes = stripes;
  return options;
}

void runHost(const Options& options) {
  const auto deadline = Clock::now() + std::chrono::seconds(45);
  g_autoptr(WebKitSettings) settings = settingsFor(options.rendering);
  g_autoptr(WebKitUserContentManager) content = steadyPageContent(options.stripes);
  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings, "user-content-manager", content, nullptr));
  quorvin::tests::WebViewWindow host(view, windowWidth, windowHeight);
  gtk_window_set_title(host.window(), "Quorvin");
  gtk_window_move(host.window(), 0, 0);
  if (options.rendering == Rendering::ShellChosen) quorvin::shell::gtk::drawFramesOnArrival(host.window());
  host.show();

  // Without a window manager nobody gives the window the focus, and the pointer starts in the
  // middle of the screen, where it would hover over a button.
  gdk_window_focus(gtk_widget_get_window(GTK_WIDGET(host.window())), GDK_CURRENT_TIME);
  GdkDisplay* display = gdk_display_get_default();
  GdkRectangle monitor{};
  gdk_monitor_get_geometry(gdk_display_get_monitor(display, 0), &monitor);
  gdk_device_warp(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), gdk_screen_get_default(),
                  monitor.x + monitor.width - 1, monitor.y + monitor.height - 1);

  g_autofree gchar* index = g_build_filename(QUORVIN_FRONTEND_DIR, "index.html", nullptr);
  g_autofree gchar* uri = g_filename_to_uri(index, nullptr, nullptr);
  quorvin::tests::loadPage(host.view(), uri, timeLeft(deadline));

  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "screen", "s", options.screen.c_str());
  const std::string places =
      quorvin::tests::runPageScript(host.view(), driveToScreenBody, g_variant_dict_end(&arguments), timeLeft(deadline))
          .text();

  const auto picture = photographWhenSteady(host.window(), deadline);
  g_autoptr(GError) error = nullptr;
  if (!gdk_pixbuf_save(picture.get(), options.out.c_str(), "png", &error, nullptr))
    throw std::runtime_error(std::string("cannot write the picture: ") + error->message);
  const std::string placesFile = options.out.substr(0, options.out.rfind('.')) + ".json";
  if (!g_file_set_contents(placesFile.c_str(), places.c_str(), -1, &error))
    throw std::runtime_error(std::string("cannot write the places: ") + error->message);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = parseOptions(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorvin_look_host: %s\n", failure.what());
    return 2;
  }
  // What the shell chooses for GTK and the engine's processes is read when they start.
  if (options.rendering == Rendering::ShellChosen) quorvin::shell::gtk::applyEngineEnvironment();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "quorvin_look_host: cannot open the display\n");
    return 2;
  }
  try {
    runHost(options);
    return 0;
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorvin_look_host: %s\n", failure.what());
    return 1;
  }
}
