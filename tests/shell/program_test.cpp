// The built program under Xvfb, watched from outside as a user and a window manager would see it.
// A bare Xvfb has no window manager: nothing enforces size hints or draws decorations, so the
// tests read the hints the program sets and what GTK does with its own window.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/gobject_owner.h"
#include "tests/support/process_run.h"

namespace quorvin::tests {
namespace {

using namespace std::chrono_literals;

std::string run(std::vector<std::string> arguments) {
  ProcessRequest request;
  request.arguments = std::move(arguments);
  request.timeout = 15s;
  return runProcess(request).standardOutput;
}

// The program, started in the background; killed if a test leaves it running.
class RunningProgram {
 public:
  explicit RunningProgram(std::vector<std::string> extraArguments = {}) {
    std::vector<std::string> words{QUORVIN_PROGRAM};
    words.insert(words.end(), extraArguments.begin(), extraArguments.end());
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    process_ =
        shell::GObjectOwner<GSubprocess>::adopt(g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_NONE, nullptr));
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (process_ && !finished_) {
      g_subprocess_force_exit(process_.get());
      g_subprocess_wait(process_.get(), nullptr, nullptr);
    }
  }

  bool started() const { return static_cast<bool>(process_); }

  // The visible window titled "Quorvin", once it has appeared.
  std::optional<std::string> awaitWindow() const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      auto found = run({"xdotool", "search", "--onlyvisible", "--name", "^Quorvin$"});
      if (const auto end = found.find('\n'); end != std::string::npos) return found.substr(0, end);
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }

  // The exit code once the program has ended by itself within the time given; nothing when it
  // is still running then or was ended by a signal.
  std::optional<int> awaitExit(std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    // GLib reaps the process on a thread of its own; then it has no identifier any more.
    while (g_subprocess_get_identifier(process_.get()) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(50ms);
    if (g_subprocess_get_identifier(process_.get())) return std::nullopt;
    finished_ = true;
    if (!g_subprocess_get_if_exited(process_.get())) return std::nullopt;
    return g_subprocess_get_exit_status(process_.get());
  }

 private:
  shell::GObjectOwner<GSubprocess> process_;
  bool finished_ = false;
};

// One line of xwininfo's report, such as "Width" or "Map State".
std::string windowInfo(const std::string& window, const std::string& field) {
  const auto report = run({"xwininfo", "-id", window});
  g_autoptr(GRegex) line =
      g_regex_new(("\\n\\s*" + field + ":\\s*([^\\n]*)").c_str(), G_REGEX_DEFAULT, G_REGEX_MATCH_DEFAULT, nullptr);
  g_autoptr(GMatchInfo) match = nullptr;
  if (!line || !g_regex_match(line, report.c_str(), G_REGEX_MATCH_DEFAULT, &match)) return "<no " + field + ">";
  g_autofree char* value = g_match_info_fetch(match, 1);
  return value;
}

std::string sizeOf(const std::string& window) {
  return windowInfo(window, "Width") + " x " + windowInfo(window, "Height");
}

class Program : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program_.started()); }

  std::string awaitWindow() {
    const auto window = program_.awaitWindow();
    if (!window) ADD_FAILURE() << "no window titled \"Quorvin\" appeared";
    return window.value_or("0");
  }

  void closeAndExpectExitZero(const std::string& window) {
    EXPECT_EQ(run({QUORVIN_X_WINDOW_TOOL, "close", window}), "");
    EXPECT_EQ(program_.awaitExit(20s), 0);
  }

  RunningProgram program_;
};

TEST_F(Program, OpensTheMainWindowAsConfigured) {
  const auto window = awaitWindow();
  EXPECT_EQ(sizeOf(window), "900 x 700");
  EXPECT_EQ(windowInfo(window, "Map State"), "IsViewable");
  const auto hints = run({"xprop", "-id", window, "WM_NORMAL_HINTS"});
  EXPECT_NE(hints.find("program specified minimum size: 600 by 500"), std::string::npos) << hints;
  EXPECT_EQ(hints.find("maximum size"), std::string::npos) << hints;
  EXPECT_EQ(run({"xprop", "-id", window, "WM_WINDOW_ROLE"}), "WM_WINDOW_ROLE(STRING) = \"main\"\n");
  // With no window manager the program gives itself the focus; a manager may decide otherwise.
  EXPECT_EQ(run({"xdotool", "getwindowfocus"}), window + "\n");
  // The icon: 32 x 32 pixels of one light blue, as ARGB cardinals.
  const auto icon = run({"xprop", "-id", window, "-notype", "32c", "_NET_WM_ICON"});
  EXPECT_TRUE(icon.starts_with("_NET_WM_ICON = 32, 32, 4284789980, 4284789980")) << icon.substr(0, 80);
  closeAndExpectExitZero(window);
}

TEST_F(Program, DoesNotShrinkBelowItsMinimumSize) {
  const auto window = awaitWindow();
  run({"xdotool", "windowsize", "--sync", window, "300", "200"});
  // Without a window manager the X server applies the size, and GTK restores its minimum.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (sizeOf(window) != "600 x 500" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(100ms);
  EXPECT_EQ(sizeOf(window), "600 x 500");
  run({"xdotool", "windowsize", "--sync", window, "1100", "800"});
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(sizeOf(window), "1100 x 800");
  closeAndExpectExitZero(window);
}

TEST_F(Program, TakesADroppedFileAndStaysOpen) {
  const auto window = awaitWindow();
  EXPECT_EQ(run({QUORVIN_X_WINDOW_TOOL, "drop", window, "file:///etc/hostname"}), "finished accepted\n");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(program_.awaitWindow(), window);
  closeAndExpectExitZero(window);
}

TEST(ProgramArguments, ExtraArgumentsChangeNothing) {
  RunningProgram program({"--display=:1999", "--name=other", "--class=Other", "--help", "file:///etc/hostname", "x"});
  ASSERT_TRUE(program.started());
  const auto window = program.awaitWindow();
  ASSERT_TRUE(window) << "no window titled \"Quorvin\" appeared";
  EXPECT_EQ(sizeOf(*window), "900 x 700");
  EXPECT_EQ(run({"xprop", "-id", *window, "WM_CLASS"}), "WM_CLASS(STRING) = \"quorvin\", \"Quorvin\"\n");
  EXPECT_EQ(run({QUORVIN_X_WINDOW_TOOL, "close", *window}), "");
  EXPECT_EQ(program.awaitExit(20s), 0);
}

TEST(ProgramWithoutDisplay, ExitsWith101AndSaysWhy) {
  ProcessRequest request;
  request.arguments = {QUORVIN_PROGRAM};
  request.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const auto outcome = runProcess(request);
  EXPECT_EQ(outcome.exitCode, 101);
  EXPECT_NE(outcome.standardError.find("an error occurred while running the application: cannot open the display: "
                                       "neither DISPLAY nor WAYLAND_DISPLAY is set\n"),
            std::string::npos)
      << outcome.standardError;
}

}  // namespace
}  // namespace quorvin::tests
