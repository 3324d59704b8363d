// Runs the shell with a context made for one scenario and, from the start-up hook, observes the
// running window and page; prints what it saw as a key file on standard output.
//   quorvin_shell_probe SCENARIO X_WINDOW_TOOL
// Exits with the code the scenario's last step chooses, 2 when the probe itself timed out, and
// prints "run returned: <description>" and exits 4 when shell::run returned an error.
#include <gtk/gtk.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "context/build_app_context.h"
#include "shell/run.h"
#include "tests/shell/probe/probe.h"
#include "tests/support/text_assets.h"

namespace quorvin::tests {
namespace {

// After this many seconds the probe prints its report with a timeout error and exits with 2,
// whatever step it has reached.
constexpr unsigned probeTimeoutSeconds = 25;

using Steps = std::vector<Probe::Step>;

// A scenario with a hook runs that hook in place of the probe, and one with steps runs them
// through a Probe. One with neither runs the shell with no start-up hook of its own. configure,
// when set, changes the context first.
struct Scenario {
  // Changes the context that the program would build.
  std::function<void(shell::AppContext&)> configure;
  // Runs after the main window's first load; empty for scenarios that watch the hook itself.
  std::function<Steps(const std::string& windowTool)> steps;
  // Replaces the probe as the start-up hook.
  std::function<std::expected<void, shell::Error>(shell::Application&)> hook;
};

// Takes the first configured window as the main one, so at least one must be configured.
shell::WindowSettings& mainWindow(shell::AppContext& context) { return context.configuration.app.windows.front(); }

// Moves the new assets into the context and returns a reference to them, valid while the context
// owns them; startup-order reads their counters through it.
TextAssets& useTextAssets(shell::AppContext& context, TextAssets::Texts texts) {
  auto assets = std::make_unique<TextAssets>(std::move(texts));
  auto& held = *assets;
  context.assets = std::move(assets);
  return held;
}

// The page's own state after it loaded, and every asset fetched by a key that needs forming.
constexpr char servedPageChecks[] = R"js(
note("page", "title", document.title);
note("page", "href", location.href);
note("page", "langTitle", document.getElementById("langTitle")?.textContent);
note("page", "languageButtons", document.getElementById("langButtons")?.children.length);
note("page", "prototypeFrozen", Object.isFrozen(Object.prototype));
for (const command of ["plugin:window|close", "greet"]) {
  try {
    note("command " + command, "answer", "resolved: " + await window.quorvin.invoke(command));
  } catch (error) {
    note("command " + command, "answer", "rejected: " + error.message);
  }
}
for (const path of ["/", "/index.html", "/style.css", "/texts.js", "/script.js", "//style.css", "/st%79le.css",
                    "/../index.html", "/%2e%2e/%2e%2e/etc/hostname", "/secret.txt", "/../secret.txt", "/index",
                    "/missing.png", "/STYLE.CSS", "/sub%5Cstyle.css", "/style.css/"])
  await fetched(path);
)js";

// A short set for the header and policy scenarios: the count of language buttons, and the
// responses for the root, a stylesheet, a script and a missing file.
constexpr char headerPageChecks[] = R"js(
note("page", "languageButtons", document.getElementById("langButtons")?.children.length);
for (const path of ["/", "/style.css", "/texts.js", "/missing.png"]) await fetched(path);
)js";

// Every way a page might leave the shell's own pages, then what stayed.
constexpr char navigationChecks[] = R"js(
const frames = {};
for (const [name, src] of [["data", "data:text/html,<p>elsewhere</p>"], ["remote", "https://example.invalid/"],
                           ["development", "http://localhost:1420/"], ["file", "file:///etc/hostname"],
                           ["own", "quorvin://localhost/style.css"]]) {
  const frame = document.createElement("iframe");
  frame.src = src;
  document.body.append(frame);
  frames[name] = frame;
}
const ownFrameLoaded = new Promise((resolve) => frames.own.addEventListener("load", resolve, { once: true }));
note("window.open", "result", String(window.open("quorvin://localhost/index.html")));
const link = document.createElement("a");
link.href = "quorvin://localhost/style.css";
link.target = "_blank";
document.body.append(link);
link.click();
const settle = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
location.href = "http://localhost:1420/index.html";
await settle(300);
location.href = "file:///etc/hostname";
await settle(1200);
// The allowed frame has loaded by then: the refused ones had their chance too.
await Promise.race([ownFrameLoaded, settle(10000)]);
note("page", "href", location.href);
note("page", "langTitle", document.getElementById("langTitle")?.textContent);
for (const [name, frame] of Object.entries(frames)) {
  let href;
  try {
    href = frame.contentWindow ? frame.contentWindow.location.href : "no frame";
  } catch (error) {
    href = "unreadable: " + error.name;
  }
  note("frame " + name, "href", href);
}
)js";

// A drop that the web view handles reaches the page as drag events; one the shell takes does not.
constexpr char dragRecorder[] = R"js(
window.seenDragEvents = [];
for (const type of ["dragenter", "dragover", "drop"])
  addEventListener(type, (event) => { if (!seenDragEvents.includes(type)) seenDragEvents.push(type); });
)js";

// Reads seenDragEvents, which dragRecorder installed, so the page that recorded the events must
// still be the one loaded.
constexpr char pageStillThere[] = R"js(
note("after", "href", location.href);
note("after", "langTitle", document.getElementById("langTitle")?.textContent);
note("after", "drag events", seenDragEvents.join(" "));
)js";

// Notes the title and address as the native view reports them, with "<no title>" where the view
// has none.
void noteTitle(Probe& probe) {
  const char* title = webkit_web_view_get_title(probe.view);
  probe.report.set("page", "title", title ? title : "<no title>");
  const char* uri = webkit_web_view_get_uri(probe.view);
  probe.report.set("page", "view uri", uri ? uri : "");
}

// Records, in the given group, the address the native view holds at that point of the chain.
Probe::Step noteViewAddress(std::string group) {
  return nativeChecks([group = std::move(group)](Probe& probe) {
    const char* uri = webkit_web_view_get_uri(probe.view);
    probe.report.set(group, "view uri", uri ? uri : "");
  });
}

// The same steps serve file-drop and file-drop-off, so only the configuration differs. The report
// shows whether the drop reached the page as drag events and where the view is afterwards.
Steps fileDropSteps(const std::string& windowTool) {
  return {
      pageChecks(dragRecorder),
      runProgram("drop", [windowTool](Probe& probe) -> std::vector<std::string> {
        // The window tool is given the main window's decimal X id and a file URI to drop on it.
        return {windowTool, "drop", windowId(shell::gtk::nativeWindow(probe.application, "main")), "file:///tmp/quorvin-dropped.txt"};
      }),
      pause(1000),
      pageChecks(pageStillThere),
      noteViewAddress("after"),
      printReport(),
      exitWith(0),
  };
}

// Records each keydown and wheel event, with "ctrl+" in front when Control was held, so the report
// shows which zoom gestures reached the page.
constexpr char keyRecorder[] = R"js(
window.seenKeys = [];
addEventListener("keydown", (event) => seenKeys.push((event.ctrlKey ? "ctrl+" : "") + event.key));
addEventListener("wheel", (event) => seenKeys.push((event.ctrlKey ? "ctrl+" : "") + "wheel"));
)js";

// Serves both zoom-keys scenarios; the natively read zoom level and the keys the page saw together
// show what the shell did with the zoom gestures.
Steps zoomKeySteps(const std::string&) {
  // Builds an argument function that replaces each "WINDOW" word with the main window's X id when
  // its step runs, not when the steps are built.
  const auto xdotool = [](std::vector<std::string> words) {
    return [words = std::move(words)](Probe& probe) {
      auto arguments = words;
      for (auto& word : arguments)
        if (word == "WINDOW") word = windowId(shell::gtk::nativeWindow(probe.application, "main"));
      return arguments;
    };
  };
  // Focus comes first so that the keys reach the window. The pointer is then moved over it before
  // Control is held for two clicks of button 4, the X wheel-up button, 100 ms apart.
  return {
      pageChecks(keyRecorder),
      runProgram("focus", xdotool({"xdotool", "windowfocus", "--sync", "WINDOW"})),
      runProgram("keys", xdotool({"xdotool", "key", "--window", "WINDOW", "ctrl+plus", "ctrl+plus", "ctrl+minus"})),
      runProgram("pointer", xdotool({"xdotool", "mousemove", "--window", "WINDOW", "200", "200"})),
      pause(500),
      runProgram("wheel", xdotool({"xdotool", "keydown", "ctrl", "click", "--repeat", "2", "--delay", "100", "4", "keyup", "ctrl"})),
      pause(700),
      nativeChecks([](Probe& probe) {
        // Read after the pauses, so it reflects whatever zoom the keys and wheel clicks caused.
        probe.report.set("zoom", "level", std::to_string(webkit_web_view_get_zoom_level(probe.view)));
      }),
      // The page gets its events some time after the X server has; a zoom key it never gets
      // is given the same time to arrive.
      pageChecks(R"js(
for (let waited = 0; waited < 2000 && !seenKeys.includes("ctrl+wheel"); waited += 100)
  await new Promise((resolve) => setTimeout(resolve, 100));
note("page", "keys", seenKeys.join(" "));)js"),
      printReport(),
      exitWith(0),
  };
}

// Records a window's settings as yes/no flags and text; a missing window records only exists=no,
// which is what the window not created at start-up should show.
void noteWindow(ProbeReport& report, const std::string& group, GtkWindow* window) {
  const auto flag = [](bool value) { return std::string(value ? "yes" : "no"); };
  report.set(group, "exists", flag(window != nullptr));
  if (!window) return;
  report.set(group, "title", gtk_window_get_title(window));
  // A window without a role records an empty one.
  report.set(group, "role", gtk_window_get_role(window) ? gtk_window_get_role(window) : "");
  report.set(group, "resizable", flag(gtk_window_get_resizable(window)));
  report.set(group, "decorated", flag(gtk_window_get_decorated(window)));
  report.set(group, "deletable", flag(gtk_window_get_deletable(window)));
  report.set(group, "skip task bar", flag(gtk_window_get_skip_taskbar_hint(window)));
  report.set(group, "accepts focus", flag(gtk_window_get_accept_focus(window)));
  report.set(group, "visible", flag(gtk_widget_get_visible(GTK_WIDGET(window))));
  GtkWindow* parent = gtk_window_get_transient_for(window);
  // The parent is named by its role, and is empty when there is no parent or it has no role.
  report.set(group, "parent", parent && gtk_window_get_role(parent) ? gtk_window_get_role(parent) : "");
  int x = 0, y = 0;
  gtk_window_get_position(window, &x, &y);
  report.set(group, "position", std::to_string(x) + "," + std::to_string(y));
}

// Reads back what the window-settings configuration made of the windows through GTK, WebKit and
// the X server; xprop asks the X server for the class and the size hints.
Steps windowSettingsSteps(const std::string& windowTool) {
  const auto xprop = [](std::string property) {
    return [property = std::move(property)](Probe& probe) -> std::vector<std::string> {
      return {"xprop", "-id", windowId(shell::gtk::nativeWindow(probe.application, "main")), property};
    };
  };
  return {
      nativeChecks([](Probe& probe) {
        auto& report = probe.report;
        noteWindow(report, "window main", shell::gtk::nativeWindow(probe.application, "main"));
        noteWindow(report, "window second", shell::gtk::nativeWindow(probe.application, "second"));
        noteWindow(report, "window later", shell::gtk::nativeWindow(probe.application, "later"));
        GtkWindow* large = shell::gtk::nativeWindow(probe.application, "large");
        int width = 0, height = 0;
        // large asks for 5000 x 3000 with an overflow margin, so the recorded default size shows
        // what the shell made of that request.
        gtk_window_get_default_size(large, &width, &height);
        report.set("window large", "default size", std::to_string(width) + " x " + std::to_string(height));
        // transparent is recorded through the visual's depth and the page background's alpha.
        report.set("window large", "visual depth",
                   std::to_string(gdk_visual_get_depth(gtk_widget_get_visual(GTK_WIDGET(large)))));
        GdkRGBA clear;
        webkit_web_view_get_background_color(shell::gtk::nativeWebView(probe.application, "large"), &clear);
        report.set("window large", "page background alpha", std::to_string(clear.alpha));
        auto* settings = webkit_web_view_get_settings(probe.view);
        report.set("web view", "developer extras", webkit_settings_get_enable_developer_extras(settings) ? "on" : "off");
        report.set("web view", "user agent", webkit_settings_get_user_agent(settings));
        GdkRGBA background;
        webkit_web_view_get_background_color(probe.view, &background);
        g_autofree char* colour = gdk_rgba_to_string(&background);
        report.set("web view", "background", colour);
        gboolean dark = FALSE;
        g_object_get(gtk_widget_get_settings(GTK_WIDGET(probe.view)), "gtk-application-prefer-dark-theme", &dark,
                     nullptr);
        report.set("theme", "prefers dark", dark ? "yes" : "no");
      }),
      pageChecks(R"js(note("page", "userAgent", navigator.userAgent);)js"),
      runProgram("class", xprop("WM_CLASS")),
      runProgram("hints", xprop("WM_NORMAL_HINTS")),
      // Not closable: the window manager's close request is refused.
      runProgram("close", [windowTool](Probe& probe) -> std::vector<std::string> {
        return {windowTool, "close", windowId(shell::gtk::nativeWindow(probe.application, "main"))};
      }),
      pause(700),
      nativeChecks([](Probe& probe) {
        // Read after the pause, so a close that went through has had time to remove the window.
        probe.report.set("after close", "main exists", shell::gtk::nativeWindow(probe.application, "main") ? "yes" : "no");
      }),
      printReport(),
      exitWith(0),
  };
}

// Built once on first use; std::less<> lets main look scenarios up by name.
const std::map<std::string, Scenario, std::less<>>& scenarios() {
  static const std::map<std::string, Scenario, std::less<>> all = {
      {"served",
       {.configure = {},
        .steps = [](const std::string&) -> Steps {
          return {pageChecks(servedPageChecks), noteViewAddress("page"), nativeChecks([](Probe& probe) {
                    auto* settings = webkit_web_view_get_settings(probe.view);
                    probe.report.set("web view", "developer extras",
                                     webkit_settings_get_enable_developer_extras(settings) ? "on" : "off");
                  }),
                  printReport(), exitWith(0)};
        },
        .hook = {}}},
      {"extra-headers",
       {.configure =
            [](shell::AppContext& context) {
              // Extra headers that each response fetched by headerPageChecks should carry.
              context.configuration.app.security.extraResponseHeaders =
                  shell::HeaderSet{{"Cross-Origin-Opener-Policy", "same-origin"}, {"X-Quorvin-Probe", "on"}};
            },
        .steps = [](const std::string&) -> Steps { return {pageChecks(headerPageChecks), printReport(), exitWith(0)}; },
        .hook = {}}},
      {"policy",
       {.configure =
            [](shell::AppContext& context) {
              // A two-directive policy; headerPageChecks reads the header that served responses
              // carry with it.
              context.configuration.app.security.contentSecurityPolicy =
                  shell::ContentSecurityPolicy{{"default-src", {"'self'"}}, {"script-src", {"'self'"}}};
            },
        .steps = [](const std::string&) -> Steps { return {pageChecks(headerPageChecks), printReport(), exitWith(0)}; },
        .hook = {}}},
      {"frozen-prototype",
       {.configure = [](shell::AppContext& context) { context.configuration.app.security.freezePrototype = true; },
        .steps = [](const std::string&) -> Steps {
          return {pageChecks(R"js(note("page", "prototypeFrozen", Object.isFrozen(Object.prototype));
                                  note("page", "languageButtons", document.getElementById("langButtons")?.children.length);)js"),
                  printReport(), exitWith(0)};
        },
        .hook = {}}},
      {"scripts-enabled",
       {.configure =
            [](shell::AppContext& context) {
              // scripts-enabled and scripts-disabled serve the same page, whose script changes the
              // title, so the noted title tells whether it ran.
              useTextAssets(context, {{"/index.html", "<title>static</title><script>document.title = 'scripted'</script>"}});
            },
        .steps = [](const std::string&) -> Steps {
          // The view learns the title after the load has finished.
          return {pause(500), nativeChecks(noteTitle),
                  printReport(), exitWith(0)};
        },
        .hook = {}}},
      {"scripts-disabled",
       {.configure =
            [](shell::AppContext& context) {
              useTextAssets(context, {{"/index.html", "<title>static</title><script>document.title = 'scripted'</script>"}});
              // The one difference from scripts-enabled.
              mainWindow(context).scriptsDisabled = true;
            },
        .steps = [](const std::string&) -> Steps {
          // The view learns the title after the load has finished.
          return {pause(500), nativeChecks(noteTitle),
                  printReport(), exitWith(0)};
        },
        .hook = {}}},
      {"not-found",
       {.configure =
            [](shell::AppContext& context) {
              useTextAssets(context, {{"/probe.html", "<title>probe</title>"}});
              // Only /probe.html exists among these assets, and the main window shows it.
              mainWindow(context).page = std::filesystem::path("probe.html");
            },
        .steps = [](const std::string&) -> Steps {
          return {pageChecks(R"js(await fetched("/nothing.css"); await fetched("/");)js"), printReport(), exitWith(0)};
        },
        .hook = {}}},
      {"navigation",
       {.configure = {},
        .steps = [](const std::string&) -> Steps {
          return {pageChecks(navigationChecks), noteViewAddress("page"), printReport(), exitWith(0)};
        },
        .hook = {}}},
      {"file-drop", {.configure = {}, .steps = fileDropSteps, .hook = {}}},
      {"file-drop-off",
       {.configure = [](shell::AppContext& context) { mainWindow(context).dragDropHandling = false; },
        .steps = fileDropSteps,
        .hook = {}}},
      {"zoom-keys-off", {.configure = {}, .steps = zoomKeySteps, .hook = {}}},
      {"zoom-keys-on",
       {.configure = [](shell::AppContext& context) { mainWindow(context).zoomHotKeys = true; },
        .steps = zoomKeySteps,
        .hook = {}}},
      {"window-settings",
       {.configure =
            [](shell::AppContext& context) {
              // window-settings sets many of the main window's options. second is hidden,
              // unfocusable, not resizable and transient for main. large is hidden and
              // transparent. later is configured but not created at start-up.
              auto& main = mainWindow(context);
              main.title = "Probe title";
              main.left = 40;
              main.top = 30;
              main.maximumWidth = 1000;
              main.decorations = false;
              main.skipTaskBar = true;
              main.alwaysOnTop = true;
              main.closable = false;
              main.userAgent = "QuorvinProbe/1.0";
              main.developerTools = true;
              main.backgroundColour = shell::Colour{10, 20, 30, 255};
              main.theme = shell::Theme::dark;
              main.windowClassName = "quorvin-probe";
              shell::WindowSettings second;
              second.label = "second";
              second.title = "Second";
              second.parentWindow = "main";
              second.visible = false;
              second.focusable = false;
              second.resizable = false;
              shell::WindowSettings large;
              large.label = "large";
              large.width = 5000;
              large.height = 3000;
              large.overflowPrevention = shell::OverflowMargin{80, 60};
              large.transparent = true;
              large.visible = false;
              // The window list ends up in the order main, large, second, later.
              context.configuration.app.windows.push_back(std::move(large));
              shell::WindowSettings later;
              later.label = "later";
              later.createAtStartup = false;
              context.configuration.app.windows.push_back(std::move(second));
              context.configuration.app.windows.push_back(std::move(later));
            },
        .steps = windowSettingsSteps,
        .hook = {}}},
      {"close",
       {.configure = {},
        .steps = [](const std::string& windowTool) -> Steps {
          // close prints its report first and has no exitWith: the run ends when the window tool's
          // close request ends the application, or else when the probe times out with 2.
          return {printReport(), runProgram("close", [windowTool](Probe& probe) -> std::vector<std::string> {
                    return {windowTool, "close", windowId(shell::gtk::nativeWindow(probe.application, "main"))};
                  })};
        },
        .hook = {}}},
      {"exit-code",
       {.configure = {},
        .steps = {},
        .hook = [](shell::Application& application) -> std::expected<void, shell::Error> {
          // Asks the application to exit with 7 from the hook itself, with no probe involved.
          application.exit(7);
          return {};
        }}},
      {"hook-failure",
       {.configure = {},
        .steps = {},
        .hook = [](shell::Application& application) -> std::expected<void, shell::Error> {
          // Printed before the error is returned, so the output shows whether the main window
          // existed when the hook ran.
          std::printf("[hook]\nmain window=%s\n", application.hasWindow("main") ? "yes" : "no");
          return std::unexpected(shell::Error{"the probe's hook failed"});
        }}},
      {"no-display", {.configure = {}, .steps = {}, .hook = {}}},
      {"isolated-pages",
       {.configure =
            [](shell::AppContext& context) {
              // Sets page isolation with no steps, so only the shell's own behaviour and exit
              // decide the outcome.
              context.configuration.app.security.pageIsolation = shell::IsolatedPages{"isolation"};
            },
        .steps = {},
        .hook = {}}},
  };
  return all;
}

// The start-up order as the hook sees it: the window exists, the assets were told first, once.
std::expected<void, shell::Error> noteStartupOrder(const TextAssets& assets, shell::Application& application) {
  // Counts calls over the whole process, so a hook run twice would print 2.
  static int hookCalls = 0;
  ++hookCalls;
  std::printf("[startup]\nhook calls=%d\nmain window at hook=%s\nstartup notifications at hook=%d\n"
              "main window at startup notification=%s\nhook on main thread=%s\n",
              hookCalls, application.hasWindow("main") ? "yes" : "no", assets.startupNotifications,
              assets.mainWindowAtStartup ? "yes" : "no", getpid() == syscall(SYS_gettid) ? "yes" : "no");
  std::fflush(stdout);
  // Exits with 0 after printing; the printed keys carry the result.
  application.exit(0);
  return {};
}

}  // namespace
}  // namespace quorvin::tests

int main(int argc, char** argv) {
  using namespace quorvin;
  // 64 marks a usage error, for too few arguments here and for an unknown scenario below.
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SCENARIO X_WINDOW_TOOL\n", argv[0]);
    return 64;
  }
  const std::string name = argv[1];
  const std::string windowTool = argv[2];

  auto context = context::buildAppContext(context::AssetTable::embedded());
  shell::Builder builder;
  // The probe lives in main's frame so that both the hook and the timeout can refer to it for the
  // whole run; it is constructed inside the hook, once the application exists.
  std::optional<tests::Probe> probe;

  // startup-order is handled apart from the table because its hook needs the text assets it
  // installs.
  if (name == "startup-order") {
    auto& assets = tests::useTextAssets(context, {{"/index.html", "<title>order</title>"}});
    builder.setStartupHook([&assets](shell::Application& application) { return tests::noteStartupOrder(assets, application); });
  } else {
    const auto found = tests::scenarios().find(name);
    if (found == tests::scenarios().end()) {
      std::fprintf(stderr, "unknown scenario \"%s\"\n", name.c_str());
      return 64;
    }
    const auto& scenario = found->second;
    // configure changes the context before run takes it.
    if (scenario.configure) scenario.configure(context);
    if (scenario.hook) {
      builder.setStartupHook(scenario.hook);
    } else if (scenario.steps) {
      // Captures the scenario, windowTool and probe by reference; all of them outlive shell::run.
      builder.setStartupHook([&](shell::Application& application) -> std::expected<void, shell::Error> {
        // The probe's constructor connects to the view, so the steps start only after the main
        // window's first finished load.
        probe.emplace(application, scenario.steps(windowTool));
        // The timeout is armed when the hook runs, not when the page loads, so loading time counts
        // against the 25 seconds.
        g_timeout_add_seconds(tests::probeTimeoutSeconds,
                              [](gpointer data) -> gboolean {
                                // data is the optional, already filled by the emplace above.
                                auto& running = *static_cast<std::optional<tests::Probe>*>(data);
                                running->report.set("errors", "probe", "timed out");
                                std::fputs(running->report.text().c_str(), stdout);
                                std::fflush(stdout);
                                running->application.exit(2);
                                return G_SOURCE_REMOVE;
                              },
                              &probe);
        return {};
      });
    }
  }

  auto ran = shell::run(std::move(builder), std::move(context));
  std::printf("run returned: %s\n", ran ? "success" : ran.error().description.c_str());
  // Whatever run returned, reaching here exits with 4; the printed line tells success from an
  // error's description.
  return 4;
}
