// shell::run on a real event loop under Xvfb: each test runs the shell in a child process with a
// context made for it, and checks what it sees from inside the start-up hook, or how the child
// ended when that is the point.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "context/asset_table.h"
#include "context/build_app_context.h"
#include "shell/gtk/native_windows.h"
#include "tests/shell/resource_answers.h"
#include "tests/support/engine_page.h"
#include "tests/support/main_loop_wait.h"
#include "tests/support/process_run.h"
#include "tests/support/shell_child.h"
#include "tests/support/text_assets.h"

namespace quorvin::tests {
namespace {

// Set on every request built by childRequest, so each child shell runs under the same limit.
constexpr auto childTimeout = std::chrono::seconds(40);
// The address the main view must keep, both in the page's location.href and in the view's own URI,
// through every test that tries to move it away.
constexpr char ownPage[] = "quorvin://localhost/index.html";
// Expected text of the page's langTitle element whenever the own page is still in place.
constexpr char ownTitle[] = "\u2328\uFE0F Quorvin";

using Configure = std::function<void(shell::AppContext&)>;
using Test = std::function<void(shell::Application&)>;
using HookResult = std::expected<void, shell::Error>;

// front() requires a non-empty window list; the tests treat the first configured window as the one
// labelled "main", as the role check in HonoursTheWindowSettings expects.
shell::WindowSettings& mainWindow(shell::AppContext& context) { return context.configuration.app.windows.front(); }

// Moves the assets into the context but returns a reference to them. The object behind the
// unique_ptr does not move, so the reference stays valid while the context holds the assets; this
// is how the hook reads the notification counters.
TextAssets& useTextAssets(shell::AppContext& context, TextAssets::Texts texts) {
  auto assets = std::make_unique<TextAssets>(std::move(texts));
  auto& held = *assets;
  context.assets = std::move(assets);
  return held;
}

// The program's own context, changed by `configure`, for the shell in a child.
ShellChildRequest childRequest(Configure configure, shell::StartupHook hook) {
  ShellChildRequest request;
  // This runs in the child, so the context and anything configure points at belong to the child.
  // An empty configure is skipped, leaving the program's own context.
  request.makeContext = [configure = std::move(configure)] {
    auto context = context::buildAppContext(context::AssetTable::embedded());
    if (configure) configure(context);
    return context;
  };
  request.hook = std::move(hook);
  request.timeout = childTimeout;
  return request;
}

// Runs `test` in the shell with the context that `configure` changes; its checks run there.
void expectPassesInShell(Configure configure, Test test, std::optional<std::filesystem::path> workingDirectory = {}) {
  // The parent sees only how the child ended: the test passes here only on exit code 0, and
  // describe() explains any other end.
  auto request = childRequest(std::move(configure), hookRunningTest(std::move(test)));
  // Only the disk test sets it, to run the shell inside a directory holding a file it must never
  // serve.
  request.workingDirectory = std::move(workingDirectory);
  const auto end = runShellInChild(request);
  ASSERT_EQ(end.exitCode, 0) << end.describe();
}

std::string viewAddress(WebKitWebView* view) {
  // This is null before the view has an address, and is given back as "" so it compares as text.
  const char* uri = webkit_web_view_get_uri(view);
  return uri ? uri : "";
}

std::string sha256Of(std::string_view key) {
  // Hashes the embedded asset itself, so the expectation follows the bytes the build embeds. The
  // key must exist, since get is dereferenced unchecked.
  const auto bytes = *context::AssetTable::embedded().get(key);
  g_autofree char* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  // The digest is lower-case hex, the same form the page's script builds with padStart, so the two
  // compare as text. It is copied into the std::string before g_autofree frees it.
  return digest;
}

// Header lines as the page sees them: names in lower case.
std::string headerLines(std::vector<std::string> lines) {
  std::string text;
  // Joins with "\n" and no trailing newline, as the page's join does. Callers list lines in the
  // order fetch's headers iterate, which is sorted by name.
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

// What the page's fetch of a path of the app gave.
struct Fetched {
  std::string status;
  std::string headers;  // "name: value" lines
  std::string sha256;   // of the body
  std::string text;     // the body, for a plain text answer
};

Fetched fetched(EnginePage& page, const std::string& path) {
  // The script uses `path` without declaring it, so the dictionary entry named path is what
  // supplies it.
  g_autoptr(GVariantDict) arguments = g_variant_dict_new(nullptr);
  g_variant_dict_insert(arguments, "path", "s", path.c_str());
  // Fetches through the app's own scheme, hashes the body with SHA-256 in the page, and lists the
  // response's headers as fetch sees them, with lower-case names. The body text is kept only for
  // text/plain answers, so other bodies are compared by hash alone.
  const auto answer = page.run(R"js(
const response = await fetch("quorvin://localhost" + path);
const body = await response.arrayBuffer();
const digest = [...new Uint8Array(await crypto.subtle.digest("SHA-256", body))]
    .map((b) => b.toString(16).padStart(2, "0")).join("");
return {
  status: response.status,
  headers: [...response.headers].map(([name, value]) => name + ": " + value).join("\n"),
  sha256: digest,
  text: (response.headers.get("content-type") || "").startsWith("text/plain") ? new TextDecoder().decode(body) : "",
};
)js",
                               g_variant_dict_end(arguments));
  // Every field arrives as text; the status is the number as a string, e.g. "200".
  return {answer["status"].text(), answer["headers"].text(), answer["sha256"].text(), answer["text"].text()};
}

// The page's state after it loaded, each value as the page's String() gives it.
constexpr char pageState[] = R"js(
return {
  title: document.title,
  href: location.href,
  langTitle: String(document.getElementById("langTitle")?.textContent),
  languageButtons: String(document.getElementById("langButtons")?.children.length),
  prototypeFrozen: String(Object.isFrozen(Object.prototype)),
};
)js";

// With default settings the prototype stays unfrozen, and the page built from the embedded assets
// shows five language buttons.
TEST(ShellRun, ServesThePageFromTheAssets) {
  expectPassesInShell({}, [](shell::Application& application) {
    EnginePage page(application, "main");
    page.waitForLoad();
    const auto state = page.run(pageState);
    EXPECT_EQ(state["title"].text(), "Quorvin");
    EXPECT_EQ(state["href"].text(), ownPage);
    EXPECT_EQ(viewAddress(page.view()), ownPage);
    EXPECT_EQ(state["langTitle"].text(), ownTitle);
    EXPECT_EQ(state["languageButtons"].text(), "5");
    EXPECT_EQ(state["prototypeFrozen"].text(), "false");
  });
}

TEST(ShellRun, GivesThePageTheCommandChannelAndNoDeveloperToolsInReleaseBuilds) {
  expectPassesInShell({}, [](shell::Application& application) {
    EnginePage page(application, "main");
    page.waitForLoad();
    // One command is refused by the access list and one is unknown. Both must reject, and the
    // rejection message is what is compared.
    const std::pair<std::string, std::string> cases[] = {
        {"plugin:window|close", "rejected: Command plugin:window|close not allowed by ACL"},
        {"greet", "rejected: Command greet not found"},
    };
    for (const auto& [command, answer] : cases) {
      g_autoptr(GVariantDict) arguments = g_variant_dict_new(nullptr);
      g_variant_dict_insert(arguments, "command", "s", command.c_str());
      EXPECT_EQ(page.run(R"js(
try {
  return "resolved: " + await window.quorvin.invoke(command);
} catch (error) {
  return "rejected: " + error.message;
})js",
                         g_variant_dict_end(arguments))
                    .text(),
                answer)
          << command;
    }
    // Release builds, with NDEBUG defined, must have developer extras off; other builds expect
    // them on.
    const bool developerExtras = webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(page.view()));
#ifdef NDEBUG
    EXPECT_FALSE(developerExtras);
#else
    EXPECT_TRUE(developerExtras);
#endif
  });
}

TEST(ShellRun, ThePageLoadsEachAssetWithItsContentType) {
  expectPassesInShell({}, [](shell::Application& application) {
    // Made before the load is awaited, since it only records resources that start after it exists.
    const ResourceAnswers answers(shell::gtk::nativeWebView(application, "main"));
    EnginePage page(application, "main");
    page.waitForLoad();
    const std::pair<std::string, std::string> resources[] = {{"index.html", "text/html"},
                                                             {"style.css", "text/css"},
                                                             {"texts.js", "text/javascript"},
                                                             {"script.js", "text/javascript"}};
    const auto address = [](const std::string& file) { return "quorvin://localhost/" + file; };
    // True once every listed resource has a finished answer; find gives nothing until then.
    const auto allFinished = [&] {
      for (const auto& [file, mime] : resources)
        if (!answers.find(address(file))) return false;
      return true;
    };
    // The wait's outcome is ignored: a resource still unfinished at the timeout is reported by the
    // checks below.
    iterateUntilOrTimeout(allFinished, std::chrono::seconds(10));
    for (const auto& [file, mime] : resources) {
      // A resource that never finished has no status and no type.
      const auto answer = answers.find(address(file)).value_or(ResourceAnswers::Answer{});
      EXPECT_EQ(answer.status, 200u) << file;
      EXPECT_EQ(answer.mimeType, mime) << file;
    }
  });
}

TEST(ShellRun, AnswersEveryKeyFromTheAssetsWithNothingButItsContentType) {
  // A file of the same name in the working directory must never be what is served.
  g_autofree char* directory = g_dir_make_tmp("quorvin-shell-run-XXXXXX", nullptr);
  ASSERT_NE(directory, nullptr);
  // The directory becomes the child's working directory, so a lookup relative to it would find
  // secret.txt.
  std::ofstream(std::filesystem::path(directory) / "secret.txt") << "from the disk";
  expectPassesInShell(
      {},
      [](shell::Application& application) {
        EnginePage page(application, "main");
        page.waitForLoad();
        struct Case {
          std::string path, servedKey, contentType;
        };
        // The same kinds of path as the unit test, now through the real view: the page must get
        // the hashed bytes of the named key and a single content-type header. "/sub%5Cstyle.css"
        // falls back to the page here, and "/secret.txt" must too, despite the file beside the
        // shell.
        const Case cases[] = {
            {"/", "/index.html", "text/html"},
            {"/index.html", "/index.html", "text/html"},
            {"/style.css", "/style.css", "text/css"},
            {"/texts.js", "/texts.js", "text/javascript"},
            {"/script.js", "/script.js", "text/javascript"},
            {"//style.css", "/style.css", "text/css"},
            {"/st%79le.css", "/style.css", "text/css"},
            {"/style.css/", "/style.css", "text/css"},
            {"/sub%5Cstyle.css", "/index.html", "text/html"},
            {"/../index.html", "/index.html", "text/html"},
            {"/%2e%2e/%2e%2e/etc/hostname", "/index.html", "text/html"},
            {"/secret.txt", "/index.html", "text/html"},
            {"/../secret.txt", "/index.html", "text/html"},
            {"/index", "/index.html", "text/html"},
            {"/missing.png", "/index.html", "text/html"},
            {"/STYLE.CSS", "/index.html", "text/html"},
        };
        for (const auto& c : cases) {
          const auto answer = fetched(page, c.path);
          EXPECT_EQ(answer.status, "200") << c.path;
          // Exactly one header line is allowed: with no settings, nothing but the content type.
          EXPECT_EQ(answer.headers, "content-type: " + c.contentType) << c.path;
          EXPECT_EQ(answer.sha256, sha256Of(c.servedKey)) << c.path;
        }
      },
      directory);
  std::filesystem::remove_all(directory);
}

TEST(ShellRun, AddsConfiguredExtraHeadersToEveryResponse) {
  expectPassesInShell(
      [](shell::AppContext& context) {
        // Expected back in the page lower-cased and sorted by name, after content-type.
        context.configuration.app.security.extraResponseHeaders =
            shell::HeaderSet{{"Cross-Origin-Opener-Policy", "same-origin"}, {"X-Quorvin-Probe", "on"}};
      },
      [](shell::Application& application) {
        EnginePage page(application, "main");
        page.waitForLoad();
        // Each response, including the fallback for "/missing.png", must carry exactly
        // content-type plus both extras, with the lines in name order.
        for (const auto& [path, type] :
             std::vector<std::pair<std::string, std::string>>{{"/", "text/html"},
                                                              {"/style.css", "text/css"},
                                                              {"/texts.js", "text/javascript"},
                                                              {"/missing.png", "text/html"}})
          EXPECT_EQ(
              fetched(page, path).headers,
              headerLines({"content-type: " + type, "cross-origin-opener-policy: same-origin", "x-quorvin-probe: on"}))
              << path;
      });
}

TEST(ShellRun, AddsAConfiguredPolicyWithTheScriptHashesToThePage) {
  // Built in the parent from the same embedded table the child serves, so the expected hashes
  // match the page the child loads.
  const auto hashes = context::AssetTable::embedded().scriptHashes("/index.html");
  ASSERT_EQ(hashes.size(), 2u);
  const std::string policy = "content-security-policy: default-src 'self'; script-src 'self' " +
                             std::string(hashes[0].text) + " " + std::string(hashes[1].text);
  expectPassesInShell(
      [](shell::AppContext& context) {
        context.configuration.app.security.contentSecurityPolicy =
            shell::ContentSecurityPolicy{{"default-src", {"'self'"}}, {"script-src", {"'self'"}}};
      },
      [&policy](shell::Application& application) {
        EnginePage page(application, "main");
        page.waitForLoad();
        // content-security-policy sorts before content-type, so the policy line comes first here.
        EXPECT_EQ(fetched(page, "/").headers, headerLines({policy, "content-type: text/html"}));
        // A stylesheet gets no policy, only its content type.
        EXPECT_EQ(fetched(page, "/style.css").headers, "content-type: text/css");
        // The page's scripts are its own and still run under the policy.
        EXPECT_EQ(page.run(pageState)["languageButtons"].text(), "5");
      });
}

TEST(ShellRun, FreezesThePrototypeOnlyWhenConfigured) {
  // The prototype is frozen when asked, yet the page's scripts still build the five language
  // buttons.
  expectPassesInShell([](shell::AppContext& context) { context.configuration.app.security.freezePrototype = true; },
                      [](shell::Application& application) {
                        EnginePage page(application, "main");
                        page.waitForLoad();
                        const auto state = page.run(pageState);
                        EXPECT_EQ(state["prototypeFrozen"].text(), "true");
                        EXPECT_EQ(state["languageButtons"].text(), "5");
                      });
}

TEST(ShellRun, RunsPageScriptsUnlessTheyAreDisabled) {
  // Each call runs its own child shell, once with scripts enabled and once disabled, on a page
  // whose script would rewrite its title.
  const auto titleWith = [](bool scriptsDisabled, const char* expected) {
    expectPassesInShell(
        [scriptsDisabled](shell::AppContext& context) {
          useTextAssets(context,
                        {{"/index.html", "<title>static</title><script>document.title = 'scripted'</script>"}});
          mainWindow(context).scriptsDisabled = scriptsDisabled;
        },
        [expected](shell::Application& application) {
          WebKitWebView* view = shell::gtk::nativeWebView(application, "main");
          // Waits on the view's load directly and reads the title from WebKit, running no script
          // of its own in the page.
          PageLoadWatch load(view);
          load.waitForFinish();
          // The view learns the title after the load has finished.
          iterateFor(std::chrono::milliseconds(500));
          const char* title = webkit_web_view_get_title(view);
          // A null title is reported as "<no title>" in the failure message.
          EXPECT_STREQ(title ? title : "<no title>", expected);
        });
  };
  titleWith(false, "scripted");
  titleWith(true, "static");
}

TEST(ShellRun, AnswersWhatTheAssetsCannotServeWithNotFound) {
  expectPassesInShell(
      [](shell::AppContext& context) {
        useTextAssets(context, {{"/probe.html", "<title>probe</title>"}});
        // The window loads probe.html, since these assets have no index page.
        mainWindow(context).page = std::filesystem::path("probe.html");
      },
      [](shell::Application& application) {
        EnginePage page(application, "main");
        page.waitForLoad();
        // Without an index page there is nothing to fall back on, so even "/" is a 404 with the
        // plain text message, e.g. "Nothing is served at localhost/\n".
        for (const std::string path : {"/nothing.css", "/"}) {
          const auto answer = fetched(page, path);
          EXPECT_EQ(answer.status, "404") << path;
          EXPECT_EQ(answer.headers, "content-type: text/plain; charset=utf-8") << path;
          EXPECT_EQ(answer.text, "Nothing is served at localhost" + path + "\n") << path;
        }
      });
}

// Every way a page might leave the shell's own pages, then what stayed.
constexpr char leaveTheOwnPages[] = R"js(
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
const opened = String(window.open("quorvin://localhost/index.html"));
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
const frameAddresses = {};
for (const [name, frame] of Object.entries(frames)) {
  try {
    frameAddresses[name] = frame.contentWindow ? frame.contentWindow.location.href : "no frame";
  } catch (error) {
    frameAddresses[name] = "unreadable: " + error.name;
  }
}
return {
  href: location.href,
  langTitle: String(document.getElementById("langTitle")?.textContent),
  opened,
  frames: frameAddresses,
};
)js";

TEST(ShellRun, KeepsEveryFrameOnTheShellsOwnPages) {
  expectPassesInShell({}, [](shell::Application& application) {
    EnginePage page(application, "main");
    page.waitForLoad();
    // The script tries frames of several schemes, window.open, a target=_blank link and two
    // changes of location.href, then reports where everything ended.
    const auto stayed = page.run(leaveTheOwnPages);
    // Both navigations were refused: the page and the view still show the own page, and its
    // langTitle still has its text.
    EXPECT_EQ(stayed["href"].text(), ownPage);
    EXPECT_EQ(viewAddress(page.view()), ownPage);
    EXPECT_EQ(stayed["langTitle"].text(), ownTitle);
    // window.open gave null, which String turned into "null".
    EXPECT_EQ(stayed["opened"].text(), "null");
    const auto frames = stayed["frames"];
    for (const auto* refused : {"data", "remote", "development"})
      EXPECT_EQ(frames[refused].text(), "about:blank") << refused;
    // WebKit itself may keep a secure page from framing a local file at all.
    const auto fileFrame = frames["file"].text();
    EXPECT_TRUE(fileFrame == "about:blank" || fileFrame == "no frame") << fileFrame;
    // Only the frame on the shell's own scheme loads its address.
    EXPECT_EQ(frames["own"].text(), "quorvin://localhost/style.css");
  });
}

// What a file dropped onto the main window by the stand-in window manager left behind.
struct AfterTheDrop {
  ProcessOutcome drop;
  std::string href;
  std::string viewAddress;
  std::string langTitle;
  std::string dragEvents;  // the kinds of drag event the page saw, in order
};

// Runs the drop against the main window's X window and reports what the page and the view show a
// second later.
AfterTheDrop dropAFile(shell::Application& application) {
  EnginePage page(application, "main");
  page.waitForLoad();
  // A drop that the web view handles reaches the page as drag events; one the shell takes does not.
  page.run(R"js(
window.seenDragEvents = [];
for (const type of ["dragenter", "dragover", "drop"])
  addEventListener(type, (event) => { if (!seenDragEvents.includes(type)) seenDragEvents.push(type); });
)js");
  // The script keeps each drag event type once, in first-seen order, e.g. "dragenter dragover
  // drop"; an empty list means the page saw no drag at all.
  AfterTheDrop after;
  after.drop =
      runProcess(ProcessRequest({QUORVIN_X_WINDOW_TOOL, "drop", page.xWindowId(), "file:///tmp/quorvin-dropped.txt"}));
  // Gives the drop's events time to reach the page before its state is read.
  iterateFor(std::chrono::milliseconds(1000));
  const auto state = page.run(R"js(
return {
  href: location.href,
  langTitle: String(document.getElementById("langTitle")?.textContent),
  dragEvents: seenDragEvents.join(" "),
};)js");
  after.href = state["href"].text();
  after.viewAddress = viewAddress(page.view());
  after.langTitle = state["langTitle"].text();
  after.dragEvents = state["dragEvents"].text();
  return after;
}

TEST(ShellRun, TakesAFileDroppedOntoTheWindowAndKeepsThePage) {
  expectPassesInShell({}, [](shell::Application& application) {
    const auto after = dropAFile(application);
    // The tool must report the drop as finished and accepted, and the page must have seen no drag
    // event, since the shell took it.
    EXPECT_EQ(after.drop.standardOutput, "finished accepted\n") << after.drop.describe();
    EXPECT_EQ(after.href, ownPage);
    EXPECT_EQ(after.viewAddress, ownPage);
    EXPECT_EQ(after.langTitle, ownTitle);
    EXPECT_EQ(after.dragEvents, "");
  });
}

// Then the drop is the page's, and the page does nothing with it.
TEST(ShellRun, WithoutDropHandlingTheDropGoesToThePageAndLeavesItInPlace) {
  expectPassesInShell([](shell::AppContext& context) { mainWindow(context).dragDropHandling = false; },
                      [](shell::Application& application) {
                        const auto after = dropAFile(application);
                        // Only the tool's exit is checked here, not whether the drop was accepted;
                        // the page must have seen the drag start.
                        EXPECT_EQ(after.drop.exitCode, 0) << after.drop.describe();
                        EXPECT_TRUE(after.dragEvents.starts_with("dragenter")) << after.dragEvents;
                        EXPECT_EQ(after.href, ownPage);
                        EXPECT_EQ(after.viewAddress, ownPage);
                      });
}

// The zoom keys and a zooming wheel turn, sent to the main window: the zoom level afterwards and
// the inputs the page saw, one word each ("ctrl++", "ctrl+wheel").
struct AfterZoomInput {
  std::string zoomLevel;
  std::string pageKeys;

  // Pads both sides with spaces to match whole words. With pageKeys "ctrl++ ctrl+-",
  // pageSaw("ctrl+-") finds " ctrl+- ", while pageSaw("ctrl+") does not match inside " ctrl++ ".
  bool pageSaw(const std::string& input) const {
    return (" " + pageKeys + " ").find(" " + input + " ") != std::string::npos;
  }
};

AfterZoomInput sendZoomInput(shell::Application& application) {
  EnginePage page(application, "main");
  page.waitForLoad();
  page.run(R"js(
window.seenKeys = [];
addEventListener("keydown", (event) => seenKeys.push((event.ctrlKey ? "ctrl+" : "") + event.key));
addEventListener("wheel", (event) => seenKeys.push((event.ctrlKey ? "ctrl+" : "") + "wheel"));
)js");
  // Each keydown is recorded as event.key with a ctrl+ prefix, so Ctrl with the plus key gives
  // "ctrl++"; each wheel event with Ctrl held gives "ctrl+wheel".
  const auto window = page.xWindowId();
  // --sync waits until the window has focus, so the keys that follow go to it.
  runToSuccess({QUORVIN_XDOTOOL, "windowfocus", "--sync", window});
  // Two steps in and one step out.
  runToSuccess({QUORVIN_XDOTOOL, "key", "--window", window, "ctrl+plus", "ctrl+plus", "ctrl+minus"});
  // Puts the pointer over the window so the wheel clicks land on the view.
  runToSuccess({QUORVIN_XDOTOOL, "mousemove", "--window", window, "200", "200"});
  iterateFor(std::chrono::milliseconds(500));
  // Holds Ctrl across two clicks of button 4, 100 ms apart, which X delivers as wheel turns up.
  runToSuccess({QUORVIN_XDOTOOL, "keydown", "ctrl", "click", "--repeat", "2", "--delay", "100", "4", "keyup", "ctrl"});
  iterateFor(std::chrono::milliseconds(700));
  AfterZoomInput after;
  // Read right after the input; std::to_string prints six decimals, e.g. "1.000000".
  after.zoomLevel = std::to_string(webkit_web_view_get_zoom_level(page.view()));
  // The page gets its events some time after the X server has; a zoom key it never gets is given
  // the same time to arrive.
  after.pageKeys = page.run(R"js(
for (let waited = 0; waited < 2000 && !seenKeys.includes("ctrl+wheel"); waited += 100)
  await new Promise((resolve) => setTimeout(resolve, 100));
return seenKeys.join(" ");)js")
                       .text();
  return after;
}

// WebKitGTK has no zoom shortcuts of its own: without zoom hot keys the keys are the page's.
TEST(ShellRun, ZoomKeysZoomOnlyWhenEnabledAndReachThePageOtherwise) {
  expectPassesInShell({}, [](shell::Application& application) {
    const auto off = sendZoomInput(application);
    // Without zoom hot keys nothing zooms, and the page gets both zoom keys.
    EXPECT_EQ(off.zoomLevel, "1.000000");
    // Whether the web view passes a wheel turn on to the page is its own affair.
    for (const auto* input : {"ctrl++", "ctrl+-"}) EXPECT_TRUE(off.pageSaw(input)) << input << "\n" << off.pageKeys;
  });

  expectPassesInShell([](shell::AppContext& context) { mainWindow(context).zoomHotKeys = true; },
                      [](shell::Application& application) {
                        // Each step scales by 1.1, so one net step in by the keys and two by the
                        // wheel give 1.1 cubed, compared as "1.331000" through std::to_string.
                        const auto on = sendZoomInput(application);
                        // In twice and out once by the keys, then in twice by the wheel.
                        EXPECT_EQ(on.zoomLevel, std::to_string(1.1 * 1.1 * 1.1));
                        // With hot keys on, the shell keeps the keys and the wheel from the page.
                        for (const auto* input : {"ctrl++", "ctrl+-", "ctrl+wheel"})
                          EXPECT_FALSE(on.pageSaw(input)) << input << "\n" << on.pageKeys;
                      });
}

void configureWindows(shell::AppContext& context) {
  // The main window gets every setting that the checks below read back through GTK, X properties
  // and the page.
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
  // Asks for 5000 x 3000 with an 80 x 60 margin; on the 1280 x 1024 screen it is expected at 1200
  // x 964.
  large.overflowPrevention = shell::OverflowMargin{80, 60};
  // Transparent, so it is expected on a 32-bit visual with a page background alpha of 0.
  large.transparent = true;
  large.visible = false;
  context.configuration.app.windows.push_back(std::move(large));
  shell::WindowSettings later;
  later.label = "later";
  // Not made at start-up, so nativeWindow finds no window for it.
  later.createAtStartup = false;
  context.configuration.app.windows.push_back(std::move(second));
  context.configuration.app.windows.push_back(std::move(later));
}

// What is seen of the windows, as texts by group and name.
using Seen = std::map<std::pair<std::string, std::string>, std::string>;

void noteWindow(Seen& seen, const std::string& group, GtkWindow* window) {
  const auto flag = [](bool value) { return std::string(value ? "yes" : "no"); };
  seen[{group, "exists"}] = flag(window != nullptr);
  if (!window) return;
  seen[{group, "title"}] = gtk_window_get_title(window);
  // A null role, or a missing parent, becomes "", so every entry holds a valid string.
  seen[{group, "role"}] = gtk_window_get_role(window) ? gtk_window_get_role(window) : "";
  seen[{group, "resizable"}] = flag(gtk_window_get_resizable(window));
  seen[{group, "decorated"}] = flag(gtk_window_get_decorated(window));
  seen[{group, "deletable"}] = flag(gtk_window_get_deletable(window));
  seen[{group, "skip task bar"}] = flag(gtk_window_get_skip_taskbar_hint(window));
  seen[{group, "accepts focus"}] = flag(gtk_window_get_accept_focus(window));
  seen[{group, "visible"}] = flag(gtk_widget_get_visible(GTK_WIDGET(window)));
  GtkWindow* parent = gtk_window_get_transient_for(window);
  seen[{group, "parent"}] = parent && gtk_window_get_role(parent) ? gtk_window_get_role(parent) : "";
  int x = 0, y = 0;
  gtk_window_get_position(window, &x, &y);
  seen[{group, "position"}] = std::to_string(x) + "," + std::to_string(y);
}

Seen lookAtTheWindows(shell::Application& application) {
  EnginePage page(application, "main");
  page.waitForLoad();
  Seen seen;
  noteWindow(seen, "window main", shell::gtk::nativeWindow(application, "main"));
  noteWindow(seen, "window second", shell::gtk::nativeWindow(application, "second"));
  noteWindow(seen, "window later", shell::gtk::nativeWindow(application, "later"));
  GtkWindow* large = shell::gtk::nativeWindow(application, "large");
  int width = 0, height = 0;
  gtk_window_get_default_size(large, &width, &height);
  seen[{"window large", "default size"}] = std::to_string(width) + " x " + std::to_string(height);
  seen[{"window large", "visual depth"}] =
      std::to_string(gdk_visual_get_depth(gtk_widget_get_visual(GTK_WIDGET(large))));
  GdkRGBA clear;
  webkit_web_view_get_background_color(shell::gtk::nativeWebView(application, "large"), &clear);
  // Printed by std::to_string, so a fully clear background reads "0.000000".
  seen[{"window large", "page background alpha"}] = std::to_string(clear.alpha);
  auto* settings = webkit_web_view_get_settings(page.view());
  seen[{"web view", "developer extras"}] = webkit_settings_get_enable_developer_extras(settings) ? "on" : "off";
  seen[{"web view", "user agent"}] = webkit_settings_get_user_agent(settings);
  GdkRGBA background;
  webkit_web_view_get_background_color(page.view(), &background);
  g_autofree char* colour = gdk_rgba_to_string(&background);
  seen[{"web view", "background"}] = colour;
  gboolean dark = FALSE;
  // The dark theme shows as the prefer-dark flag on the view's GTK settings object.
  g_object_get(gtk_widget_get_settings(GTK_WIDGET(page.view())), "gtk-application-prefer-dark-theme", &dark, nullptr);
  seen[{"theme", "prefers dark"}] = dark ? "yes" : "no";
  seen[{"page", "userAgent"}] = page.run("return navigator.userAgent;").text();

  // Runs xprop on the main window's X window and keeps its standard output whole.
  const auto xprop = [&](const char* property) {
    return runProcess(ProcessRequest({QUORVIN_XPROP, "-id", page.xWindowId(), property})).standardOutput;
  };
  seen[{"class", "output"}] = xprop("WM_CLASS");
  seen[{"hints", "output"}] = xprop("WM_NORMAL_HINTS");
  // Not closable: the window manager's close request is refused.
  runProcess(ProcessRequest({QUORVIN_X_WINDOW_TOOL, "close", page.xWindowId()}));
  iterateFor(std::chrono::milliseconds(700));
  // Read after the close request and a wait, so "yes" means the close was refused.
  seen[{"after close", "main exists"}] = shell::gtk::nativeWindow(application, "main") ? "yes" : "no";
  return seen;
}

TEST(ShellRun, HonoursTheWindowSettings) {
  expectPassesInShell(configureWindows, [](shell::Application& application) {
    const auto seen = lookAtTheWindows(application);
    const auto value = [&](const std::string& group, const std::string& key) {
      const auto found = seen.find({group, key});
      return found == seen.end() ? std::string("<none>") : found->second;
    };
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"window main", "title", "Probe title"},
        {"window main", "role", "main"},
        {"window main", "resizable", "yes"},
        {"window main", "decorated", "no"},
        {"window main", "deletable", "no"},
        {"window main", "skip task bar", "yes"},
        {"window main", "accepts focus", "yes"},
        {"window main", "visible", "yes"},
        {"window main", "position", "40,30"},
        {"window second", "exists", "yes"},
        {"window second", "title", "Second"},
        {"window second", "parent", "main"},
        {"window second", "visible", "no"},
        {"window second", "accepts focus", "no"},
        {"window second", "resizable", "no"},
        {"window later", "exists", "no"},
        // Kept inside the 1280 x 1024 screen, less the margin.
        {"window large", "default size", "1200 x 964"},
        {"window large", "visual depth", "32"},
        {"window large", "page background alpha", "0.000000"},
        {"web view", "developer extras", "on"},
        {"web view", "user agent", "QuorvinProbe/1.0"},
        {"web view", "background", "rgb(10,20,30)"},
        {"theme", "prefers dark", "yes"},
        {"page", "userAgent", "QuorvinProbe/1.0"},
        {"class", "output", "WM_CLASS(STRING) = \"quorvin-probe\", \"quorvin-probe\"\n"},
        {"after close", "main exists", "yes"},
    };
    for (const auto& [group, key, text] : expected) EXPECT_EQ(value(group, key), text) << group << ": " << key;
    const auto hints = value("hints", "output");
    EXPECT_NE(hints.find("program specified minimum size: 600 by 500"), std::string::npos) << hints;
    // The maximum width follows maximumWidth; the minimum size is not configured here but is still
    // checked.
    EXPECT_NE(hints.find("program specified maximum size: 1000 by 32767"), std::string::npos) << hints;
  });
}

TEST(ShellRun, CallsTheHookOnceAfterTheWindowAndTheAssetsNotification) {
  // Set in the child, where the context is made.
  const TextAssets* assets = nullptr;
  int hookCalls = 0;
  auto request = childRequest(
      [&assets](shell::AppContext& context) {
        assets = &useTextAssets(context, {{"/index.html", "<title>order</title>"}});
      },
      hookRunningTest([&](shell::Application& application) {
        ++hookCalls;
        // A second call would raise hookCalls to 2 and fail here.
        EXPECT_EQ(hookCalls, 1);
        EXPECT_TRUE(application.hasWindow("main")) << "main window at hook";
        EXPECT_EQ(assets->startupNotifications, 1) << "startup notifications at hook";
        EXPECT_TRUE(assets->mainWindowAtStartup) << "main window at startup notification";
        // On Linux the main thread's id equals the process id, so this holds only when the hook
        // runs on the main thread.
        EXPECT_EQ(getpid(), syscall(SYS_gettid)) << "hook on main thread";
      }));
  const auto end = runShellInChild(request);
  ASSERT_EQ(end.exitCode, 0) << end.describe();
}

TEST(ShellRun, EndsTheProcessWithTheCodeGivenToExit) {
  const auto end = runShellInChild(childRequest({}, [](shell::Application& application) -> HookResult {
    application.exit(7);
    return {};
  }));
  // exit ends the process with its code directly, so run never returns to the child's code.
  EXPECT_EQ(end.exitCode, 7) << end.describe();
  EXPECT_FALSE(end.runReturned) << end.describe();
}

TEST(ShellRun, EndsTheProcessWithZeroWhenTheLastWindowClosesWithoutReturning) {
  const auto end = runShellInChild(childRequest({}, [](shell::Application& application) -> HookResult {
    EnginePage page(application, "main");
    page.waitForLoad();
    // As a window manager's close button does; the shell sees it while the tool runs or once the
    // hook has returned.
    runProcess(ProcessRequest({QUORVIN_X_WINDOW_TOOL, "close", page.xWindowId()}));
    return {};
  }));
  EXPECT_EQ(end.exitCode, 0) << end.describe();
  EXPECT_FALSE(end.runReturned) << end.describe();
}

TEST(ShellRun, ReturnsTheHooksErrorAfterEndingTheLoop) {
  const auto end = runShellInChild(childRequest({}, [](shell::Application& application) -> HookResult {
    EXPECT_TRUE(application.hasWindow("main")) << "main window";
    return std::unexpected(shell::Error{"the test's hook failed"});
  }));
  // A failed hook ends the loop, and run returns the hook's error, whose message the child reports
  // as runReturned.
  EXPECT_EQ(end.exitCode, exitCodeAfterRunReturned) << end.describe();
  EXPECT_EQ(end.runReturned, "the test's hook failed") << end.describe();
}

// A start-up hook for a shell that must fail before it gets that far.
HookResult unexpectedHook(shell::Application&) {
  // Any shell that reaches the hook fails the test here.
  ADD_FAILURE() << "the start-up hook ran";
  return {};
}

TEST(ShellRun, RefusesToServePagesThatAskForIsolation) {
  const auto end = runShellInChild(childRequest(
      [](shell::AppContext& context) {
        context.configuration.app.security.pageIsolation = shell::IsolatedPages{"isolation"};
      },
      unexpectedHook));
  // The configuration is refused before the hook, so unexpectedHook never runs and nothing is
  // written to standard output.
  EXPECT_EQ(end.exitCode, exitCodeAfterRunReturned) << end.describe();
  EXPECT_EQ(end.runReturned, "page isolation is configured, and this shell cannot isolate pages") << end.describe();
  EXPECT_EQ(end.standardOutput, "");
}

TEST(ShellRun, ReturnsAnErrorWhenThereIsNoDisplay) {
  auto request = childRequest({}, unexpectedHook);
  // Unsets both display variables, for the child only.
  request.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const auto end = runShellInChild(request);
  EXPECT_EQ(end.exitCode, exitCodeAfterRunReturned) << end.describe();
  EXPECT_EQ(end.runReturned, "cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set") << end.describe();
  EXPECT_EQ(end.standardOutput, "");

  // Names a display the test expects no server on, so opening fails with that name in the message.
  request.environment = {{"DISPLAY", ":1999"}, {"WAYLAND_DISPLAY", std::nullopt}};
  const auto unreachable = runShellInChild(request);
  EXPECT_EQ(unreachable.exitCode, exitCodeAfterRunReturned) << unreachable.describe();
  EXPECT_EQ(unreachable.runReturned, "cannot open the display \":1999\"") << unreachable.describe();
  EXPECT_EQ(unreachable.standardOutput, "");
}

}  // namespace
}  // namespace quorvin::tests
