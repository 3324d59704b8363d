// shell::run on a real event loop under Xvfb: each test runs the probe program with one
// scenario and checks what it saw from inside the running shell.
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "context/asset_table.h"
#include "tests/support/probe_report.h"
#include "tests/support/process_run.h"

namespace quorvin::tests {
namespace {

struct ProbeRun {
  ProcessOutcome outcome;
  ProbeReport report;
};

ProbeRun runProbe(const std::string& scenario, ProcessRequest request = {}) {
  request.arguments = {QUORVIN_SHELL_PROBE, scenario, QUORVIN_X_WINDOW_TOOL};
  request.timeout = std::chrono::seconds(40);
  auto outcome = runProcess(request);
  auto report = ProbeReport::parse(outcome.standardOutput);
  return {std::move(outcome), std::move(report)};
}

// What went wrong, in the failure message of every check on a run.
std::string describe(const ProbeRun& run) {
  return "exit " + (run.outcome.exitCode ? std::to_string(*run.outcome.exitCode) : std::string("none")) +
         (run.outcome.timedOut ? " (timed out)" : "") + "\n--- stdout\n" + run.outcome.standardOutput +
         "--- stderr\n" + run.outcome.standardError;
}

std::string value(const ProbeRun& run, const std::string& group, const std::string& key) {
  return run.report.get(group, key).value_or("<none>");
}

std::string sha256Of(std::string_view key) {
  const auto bytes = *context::AssetTable::embedded().get(key);
  g_autofree char* digest = g_compute_checksum_for_data(G_CHECKSUM_SHA256,
                                                         reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  return digest;
}

// Header lines as the page sees them: names in lower case.
std::string headerLines(std::vector<std::string> lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void expectCompleted(const ProbeRun& run) {
  ASSERT_EQ(run.outcome.exitCode, 0) << describe(run);
  ASSERT_FALSE(run.report.get("errors", "probe")) << describe(run);
  ASSERT_FALSE(run.report.get("errors", "page")) << describe(run);
}

TEST(ShellRun, ServesThePageFromTheAssets) {
  const auto run = runProbe("served");
  expectCompleted(run);
  EXPECT_EQ(value(run, "page", "title"), "Quorvin");
  EXPECT_EQ(value(run, "page", "href"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "page", "view uri"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "page", "langTitle"), "\u2328\uFE0F Quorvin");
  EXPECT_EQ(value(run, "page", "languageButtons"), "5");
  EXPECT_EQ(value(run, "page", "prototypeFrozen"), "false");
}

TEST(ShellRun, GivesThePageTheCommandChannelAndNoDeveloperToolsInReleaseBuilds) {
  const auto run = runProbe("served");
  expectCompleted(run);
  EXPECT_EQ(value(run, "command plugin:window|close", "answer"),
            "rejected: Command plugin:window|close not allowed by ACL");
  EXPECT_EQ(value(run, "command greet", "answer"), "rejected: Command greet not found");
#ifdef NDEBUG
  EXPECT_EQ(value(run, "web view", "developer extras"), "off");
#else
  EXPECT_EQ(value(run, "web view", "developer extras"), "on");
#endif
}

TEST(ShellRun, ThePageLoadsEachAssetWithItsContentType) {
  const auto run = runProbe("served");
  expectCompleted(run);
  const std::pair<std::string, std::string> resources[] = {
      {"index.html", "text/html"}, {"style.css", "text/css"}, {"texts.js", "text/javascript"},
      {"script.js", "text/javascript"}};
  for (const auto& [file, mime] : resources) {
    const std::string group = "resource quorvin://localhost/" + file;
    EXPECT_EQ(value(run, group, "status"), "200") << file << "\n" << describe(run);
    EXPECT_EQ(value(run, group, "mime"), mime) << file;
  }
}

TEST(ShellRun, AnswersEveryKeyFromTheAssetsWithNothingButItsContentType) {
  // A file of the same name in the working directory must never be what is served.
  g_autofree char* directory = g_dir_make_tmp("quorvin-probe-XXXXXX", nullptr);
  std::ofstream(std::filesystem::path(directory) / "secret.txt") << "from the disk";
  ProcessRequest request;
  request.workingDirectory = directory;
  const auto run = runProbe("served", request);
  std::filesystem::remove_all(directory);
  expectCompleted(run);

  struct Case {
    std::string path, servedKey, contentType;
  };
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
    const std::string group = "fetch " + c.path;
    EXPECT_EQ(value(run, group, "status"), "200") << c.path;
    EXPECT_EQ(value(run, group, "headers"), "content-type: " + c.contentType) << c.path;
    EXPECT_EQ(value(run, group, "sha256"), sha256Of(c.servedKey)) << c.path;
  }
}

TEST(ShellRun, AddsConfiguredExtraHeadersToEveryResponse) {
  const auto run = runProbe("extra-headers");
  expectCompleted(run);
  for (const auto& [path, type] : std::vector<std::pair<std::string, std::string>>{
           {"/", "text/html"}, {"/style.css", "text/css"}, {"/texts.js", "text/javascript"}, {"/missing.png", "text/html"}})
    EXPECT_EQ(value(run, "fetch " + path, "headers"),
              headerLines({"content-type: " + type, "cross-origin-opener-policy: same-origin", "x-quorvin-probe: on"}))
        << path;
}

TEST(ShellRun, AddsAConfiguredPolicyWithTheScriptHashesToThePage) {
  const auto run = runProbe("policy");
  expectCompleted(run);
  const auto hashes = context::AssetTable::embedded().scriptHashes("/index.html");
  ASSERT_EQ(hashes.size(), 2u);
  EXPECT_EQ(value(run, "fetch /", "headers"),
            headerLines({"content-security-policy: default-src 'self'; script-src 'self' " + std::string(hashes[0].text) +
                             " " + std::string(hashes[1].text),
                         "content-type: text/html"}));
  EXPECT_EQ(value(run, "fetch /style.css", "headers"), "content-type: text/css");
  // The page's scripts are its own and still run under the policy.
  EXPECT_EQ(value(run, "page", "languageButtons"), "5");
}

TEST(ShellRun, FreezesThePrototypeOnlyWhenConfigured) {
  const auto run = runProbe("frozen-prototype");
  expectCompleted(run);
  EXPECT_EQ(value(run, "page", "prototypeFrozen"), "true");
  EXPECT_EQ(value(run, "page", "languageButtons"), "5");
}

TEST(ShellRun, RunsPageScriptsUnlessTheyAreDisabled) {
  const auto enabled = runProbe("scripts-enabled");
  expectCompleted(enabled);
  EXPECT_EQ(value(enabled, "page", "title"), "scripted");
  const auto disabled = runProbe("scripts-disabled");
  expectCompleted(disabled);
  EXPECT_EQ(value(disabled, "page", "title"), "static");
}

TEST(ShellRun, AnswersWhatTheAssetsCannotServeWithNotFound) {
  const auto run = runProbe("not-found");
  expectCompleted(run);
  for (const auto* path : {"/nothing.css", "/"}) {
    const std::string group = std::string("fetch ") + path;
    EXPECT_EQ(value(run, group, "status"), "404") << path;
    EXPECT_EQ(value(run, group, "headers"), "content-type: text/plain; charset=utf-8") << path;
    EXPECT_EQ(value(run, group, "text"), std::string("Nothing is served at localhost") + path + "\n") << path;
  }
}

TEST(ShellRun, KeepsEveryFrameOnTheShellsOwnPages) {
  const auto run = runProbe("navigation");
  expectCompleted(run);
  EXPECT_EQ(value(run, "page", "href"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "page", "view uri"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "page", "langTitle"), "\u2328\uFE0F Quorvin");
  EXPECT_EQ(value(run, "window.open", "result"), "null");
  for (const auto* refused : {"data", "remote", "development"})
    EXPECT_EQ(value(run, std::string("frame ") + refused, "href"), "about:blank") << refused;
  // WebKit itself may keep a secure page from framing a local file at all.
  const auto fileFrame = value(run, "frame file", "href");
  EXPECT_TRUE(fileFrame == "about:blank" || fileFrame == "no frame") << fileFrame;
  EXPECT_EQ(value(run, "frame own", "href"), "quorvin://localhost/style.css");
}

TEST(ShellRun, TakesAFileDroppedOntoTheWindowAndKeepsThePage) {
  const auto run = runProbe("file-drop");
  expectCompleted(run);
  EXPECT_EQ(value(run, "drop", "output"), "finished accepted\n") << describe(run);
  EXPECT_EQ(value(run, "after", "href"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "after", "view uri"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "after", "langTitle"), "\u2328\uFE0F Quorvin");
  EXPECT_EQ(value(run, "after", "drag events"), "");
}

// Then the drop is the page's, and the page does nothing with it.
TEST(ShellRun, WithoutDropHandlingTheDropGoesToThePageAndLeavesItInPlace) {
  const auto run = runProbe("file-drop-off");
  expectCompleted(run);
  EXPECT_EQ(value(run, "drop", "exit"), "0") << describe(run);
  EXPECT_TRUE(value(run, "after", "drag events").starts_with("dragenter")) << describe(run);
  EXPECT_EQ(value(run, "after", "href"), "quorvin://localhost/index.html");
  EXPECT_EQ(value(run, "after", "view uri"), "quorvin://localhost/index.html");
}

// WebKitGTK has no zoom shortcuts of its own: without zoom hot keys the keys are the page's.
TEST(ShellRun, ZoomKeysZoomOnlyWhenEnabledAndReachThePageOtherwise) {
  const auto seen = [](const ProbeRun& run, const std::string& input) {
    std::string keys = " ";
    keys.append(value(run, "page", "keys")).append(" ");
    std::string word = " ";
    word.append(input).append(" ");
    return keys.find(word) != std::string::npos;
  };

  const auto off = runProbe("zoom-keys-off");
  expectCompleted(off);
  EXPECT_EQ(value(off, "zoom", "level"), "1.000000");
  // Whether the web view passes a wheel turn on to the page is its own affair.
  for (const auto* input : {"ctrl++", "ctrl+-"}) EXPECT_TRUE(seen(off, input)) << input << "\n" << describe(off);

  const auto on = runProbe("zoom-keys-on");
  expectCompleted(on);
  // In twice and out once by the keys, then in twice by the wheel.
  EXPECT_EQ(value(on, "zoom", "level"), std::to_string(1.1 * 1.1 * 1.1));
  for (const auto* input : {"ctrl++", "ctrl+-", "ctrl+wheel"})
    EXPECT_FALSE(seen(on, input)) << input << "\n" << describe(on);
}

TEST(ShellRun, HonoursTheWindowSettings) {
  const auto run = runProbe("window-settings");
  expectCompleted(run);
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
  for (const auto& [group, key, text] : expected) EXPECT_EQ(value(run, group, key), text) << group << ": " << key;
  const auto hints = value(run, "hints", "output");
  EXPECT_NE(hints.find("program specified minimum size: 600 by 500"), std::string::npos) << hints;
  EXPECT_NE(hints.find("program specified maximum size: 1000 by 32767"), std::string::npos) << hints;
}

TEST(ShellRun, CallsTheHookOnceAfterTheWindowAndTheAssetsNotification) {
  const auto run = runProbe("startup-order");
  ASSERT_EQ(run.outcome.exitCode, 0) << describe(run);
  EXPECT_EQ(value(run, "startup", "hook calls"), "1");
  EXPECT_EQ(value(run, "startup", "main window at hook"), "yes");
  EXPECT_EQ(value(run, "startup", "startup notifications at hook"), "1");
  EXPECT_EQ(value(run, "startup", "main window at startup notification"), "yes");
  EXPECT_EQ(value(run, "startup", "hook on main thread"), "yes");
}

TEST(ShellRun, EndsTheProcessWithTheCodeGivenToExit) {
  const auto run = runProbe("exit-code");
  EXPECT_EQ(run.outcome.exitCode, 7) << describe(run);
  EXPECT_EQ(run.outcome.standardOutput.find("run returned"), std::string::npos) << describe(run);
}

TEST(ShellRun, EndsTheProcessWithZeroWhenTheLastWindowClosesWithoutReturning) {
  const auto run = runProbe("close");
  EXPECT_EQ(run.outcome.exitCode, 0) << describe(run);
  EXPECT_EQ(run.outcome.standardOutput.find("run returned"), std::string::npos) << describe(run);
}

TEST(ShellRun, ReturnsTheHooksErrorAfterEndingTheLoop) {
  const auto run = runProbe("hook-failure");
  EXPECT_EQ(run.outcome.exitCode, 4) << describe(run);
  EXPECT_NE(run.outcome.standardOutput.find("main window=yes\n"), std::string::npos) << describe(run);
  EXPECT_NE(run.outcome.standardOutput.find("run returned: the probe's hook failed\n"), std::string::npos)
      << describe(run);
}

TEST(ShellRun, RefusesToServePagesThatAskForIsolation) {
  const auto run = runProbe("isolated-pages");
  EXPECT_EQ(run.outcome.exitCode, 4) << describe(run);
  EXPECT_EQ(run.outcome.standardOutput,
            "run returned: page isolation is configured, and this shell cannot isolate pages\n");
}

TEST(ShellRun, ReturnsAnErrorWhenThereIsNoDisplay) {
  ProcessRequest request;
  request.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const auto run = runProbe("no-display", request);
  EXPECT_EQ(run.outcome.exitCode, 4) << describe(run);
  EXPECT_EQ(run.outcome.standardOutput,
            "run returned: cannot open the display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");

  request.environment = {{"DISPLAY", ":1999"}, {"WAYLAND_DISPLAY", std::nullopt}};
  const auto unreachable = runProbe("no-display", request);
  EXPECT_EQ(unreachable.outcome.exitCode, 4) << describe(unreachable);
  EXPECT_EQ(unreachable.outcome.standardOutput, "run returned: cannot open the display \":1999\"\n");
}

}  // namespace
}  // namespace quorvin::tests
