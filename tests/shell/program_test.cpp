// The built program under Xvfb, watched from outside as a user and a window manager would see it.
// A bare Xvfb has no window manager: nothing enforces size hints or draws decorations, so the
// tests read the hints the program sets and what GTK does with its own window.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/gobject_owner.h"
#include "tests/support/child_processes.h"
#include "tests/support/process_run.h"
#include "tests/support/xvfb_display.h"

namespace quorvin::tests {
namespace {

using namespace std::chrono_literals;

std::string run(std::vector<std::string> arguments) {
  ProcessRequest request;
  request.arguments = std::move(arguments);
  request.timeout = 15s;
  return runProcess(request).standardOutput;
}

struct ProgramStart {
  std::vector<std::string> extraArguments;
  // The display it runs on; the test's own when empty.
  std::optional<std::string> display;
};

// The program, started in the background with its standard error kept in a file; killed if a
// test leaves it running.
class RunningProgram {
 public:
  explicit RunningProgram(ProgramStart start = {}) : errors_(temporaryFile()) {
    std::vector<std::string> words{QUORVIN_PROGRAM};
    words.insert(words.end(), start.extraArguments.begin(), start.extraArguments.end());
    std::vector<const char*> argv;
    for (const auto& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    const auto launcher =
        shell::GObjectOwner<GSubprocessLauncher>::adopt(g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE));
    g_subprocess_launcher_set_stderr_file_path(launcher.get(), errors_.c_str());
    if (start.display) g_subprocess_launcher_setenv(launcher.get(), "DISPLAY", start.display->c_str(), TRUE);
    process_ =
        shell::GObjectOwner<GSubprocess>::adopt(g_subprocess_launcher_spawnv(launcher.get(), argv.data(), nullptr));
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  ~RunningProgram() {
    if (process_ && !finished_) {
      g_subprocess_force_exit(process_.get());
      g_subprocess_wait(process_.get(), nullptr, nullptr);
    }
    std::filesystem::remove(errors_);
  }

  bool started() const { return static_cast<bool>(process_); }
  pid_t pid() const { return static_cast<pid_t>(std::stol(g_subprocess_get_identifier(process_.get()))); }

  // What the program has written to standard error so far.
  std::string standardError() const {
    std::ifstream file(errors_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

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

  // Its one web process once it has started one other than `previous`; nothing if none shows.
  std::optional<pid_t> awaitWebProcess(std::optional<pid_t> previous = std::nullopt) const {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto found = childProcessesNamed(pid(), webProcessName);
      if (found.size() == 1 && found.front() != previous) return found.front();
      std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
  }

  // Waits until standard error holds `text`; says whether it came within the time given.
  bool awaitStandardError(const std::string& text, std::chrono::seconds within) const {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (standardError().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(50ms);
    }
    return true;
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
  static std::filesystem::path temporaryFile() {
    g_autofree char* path = nullptr;
    const int descriptor = g_file_open_tmp("quorvin-program-errors-XXXXXX", &path, nullptr);
    if (descriptor >= 0) close(descriptor);
    return path ? path : "";
  }

  std::filesystem::path errors_;
  shell::GObjectOwner<GSubprocess> process_;
  bool finished_ = false;
};

// Waits until the engine's process has started up: the engine ends the program when a process it
// launches dies before it has reported to it, which is the engine's affair and not a lost process.
// Started up, it runs its threads: their number has stopped growing.
void awaitStartedUp(pid_t process) {
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  std::size_t threads = threadCount(process);
  for (auto steadySince = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() < deadline;) {
    std::this_thread::sleep_for(100ms);
    const std::size_t now = threadCount(process);
    if (now != threads) {
      threads = now;
      steadySince = std::chrono::steady_clock::now();
    } else if (threads > 1 && std::chrono::steady_clock::now() - steadySince >= 500ms) {
      return;
    }
  }
  ADD_FAILURE() << "the process " << process << " did not start up";
}

// Waits until every one of the processes has ended; says whether they did within the time given.
bool awaitEnded(const std::vector<pid_t>& processes, std::chrono::seconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (!std::ranges::all_of(processes, hasEnded)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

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
  RunningProgram program(
      {.extraArguments = {"--display=:1999", "--name=other", "--class=Other", "--help", "file:///etc/hostname", "x"},
       .display = {}});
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

// The kernel's out-of-memory killer, or a crash of the engine, ends the web process: the program
// says so and shows its page afresh, and still closes as it should.
TEST_F(Program, LoadsItsPageAfreshWhenTheWebProcessIsLost) {
  const auto window = awaitWindow();
  const auto lost = program_.awaitWebProcess();
  ASSERT_TRUE(lost) << "the program started no web process";
  awaitStartedUp(*lost);
  ASSERT_EQ(::kill(*lost, SIGKILL), 0);
  EXPECT_TRUE(program_.awaitStandardError(
      "the web process of the window \"main\" ended (it crashed); loading the page afresh\n", 20s))
      << program_.standardError();
  EXPECT_TRUE(program_.awaitWebProcess(*lost)) << "no new web process was started";
  EXPECT_EQ(program_.awaitExit(0s), std::nullopt) << "the program should go on running";
  EXPECT_EQ(program_.awaitWindow(), window);
  closeAndExpectExitZero(window);
}

// A web process lost again right after the page was loaded afresh is a fault that another reload
// would only repeat: the program ends as any failure while it runs ends it.
TEST_F(Program, EndsWith101WhenTheWebProcessIsLostAgainSoonAfterAReload) {
  awaitWindow();
  const auto first = program_.awaitWebProcess();
  ASSERT_TRUE(first) << "the program started no web process";
  awaitStartedUp(*first);
  ASSERT_EQ(::kill(*first, SIGKILL), 0);
  const auto second = program_.awaitWebProcess(*first);
  ASSERT_TRUE(second) << "no new web process was started\n" << program_.standardError();
  awaitStartedUp(*second);
  const auto network = childProcessesNamed(program_.pid(), networkProcessName);
  ASSERT_EQ(::kill(*second, SIGKILL), 0);
  EXPECT_EQ(program_.awaitExit(20s), 101);
  const auto errors = program_.standardError();
  EXPECT_NE(errors.find("the web process of the window \"main\" ended (it crashed); loading the page afresh\n"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("an error occurred while running the application: the web process of the window \"main\" "
                        "ended again (it crashed) within 10 s of loading the page afresh\n"),
            std::string::npos)
      << errors;
  EXPECT_TRUE(awaitEnded(network, 20s)) << "the network process outlived the program";
}

// The X server ends under the running program: it names the lost display and ends with 101, and
// the engine's processes end with it.
TEST(ProgramOnALostDisplay, EndsWith101AndNamesTheDisplay) {
  XvfbDisplay display(DisplayVariable::leftAsItIs);
  RunningProgram program({.extraArguments = {}, .display = display.name()});
  ASSERT_TRUE(program.started());
  const auto web = program.awaitWebProcess();
  ASSERT_TRUE(web) << "the program started no web process\n" << program.standardError();
  awaitStartedUp(*web);
  auto engine = childProcessesNamed(program.pid(), webProcessName);
  const auto network = childProcessesNamed(program.pid(), networkProcessName);
  engine.insert(engine.end(), network.begin(), network.end());
  EXPECT_EQ(engine.size(), 2u) << "a web process and a network process";
  display.kill();
  EXPECT_EQ(program.awaitExit(20s), 101);
  const auto errors = program.standardError();
  EXPECT_NE(errors.find("an error occurred while running the application: the connection to the display \"" +
                        display.name() + "\" was lost\n"),
            std::string::npos)
      << errors;
  EXPECT_TRUE(awaitEnded(engine, 20s)) << "the engine's processes outlived the program";
}

}  // namespace
}  // namespace quorvin::tests
