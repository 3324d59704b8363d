// The window settings that the program's own window leaves off, each asked for in a configuration
// of its own and read back from the X window the shell made. A bare Xvfb has no window manager to
// act on them, so what is read is what the shell asks of one: the window's state and hints.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "context/build_app_context.h"
#include "tests/support/engine_page.h"
#include "tests/support/process_run.h"
#include "tests/support/shell_child.h"

namespace quorvin::tests {
namespace {

struct WindowCase {
  const char* setting;
  std::function<void(shell::WindowSettings&)> ask;
  // An X property (for xprop) or "position" (for xwininfo), and what it must show.
  std::string readBack;
  std::vector<std::string> shows;
};

// The product's window is 900 x 700; the test's screen 1280 x 1024.
const std::vector<WindowCase>& windowCases() {
  static const std::vector<WindowCase> cases = {
      {"always on top", [](auto& window) { window.alwaysOnTop = true; }, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE"}},
      {"always below", [](auto& window) { window.alwaysBelow = true; }, "_NET_WM_STATE", {"_NET_WM_STATE_BELOW"}},
      {"maximized",
       [](auto& window) { window.maximized = true; },
       "_NET_WM_STATE",
       {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}},
      {"full screen", [](auto& window) { window.fullScreen = true; }, "_NET_WM_STATE", {"_NET_WM_STATE_FULLSCREEN"}},
      {"skipped by the task bar",
       [](auto& window) { window.skipTaskBar = true; },
       "_NET_WM_STATE",
       {"_NET_WM_STATE_SKIP_TASKBAR"}},
      // Motif hints: flags "decorations given", then no decorations.
      {"no decorations",
       [](auto& window) { window.decorations = false; },
       "_MOTIF_WM_HINTS",
       {"_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0"}},
      {"not resizable",
       [](auto& window) { window.resizable = false; },
       "WM_NORMAL_HINTS",
       {"program specified minimum size: 900 by 700", "program specified maximum size: 900 by 700"}},
      {"centred", [](auto& window) { window.centre = true; }, "position", {"190,162"}},
  };
  return cases;
}

std::string readBack(EnginePage& page, const std::string& what) {
  if (what != "position") return runToSuccess({QUORVIN_XPROP, "-id", page.xWindowId(), what});
  const auto info = runToSuccess({"xwininfo", "-id", page.xWindowId()});
  const auto number = [&](const std::string& field) {
    const auto at = info.find(field);
    return at == std::string::npos ? std::string("?") : std::to_string(std::stoi(info.substr(at + field.size())));
  };
  return number("Absolute upper-left X:") + "," + number("Absolute upper-left Y:");
}

// Runs `check` on the shell's window, made from the product's context changed by `ask`.
void checkWindowInShell(const std::function<void(shell::WindowSettings&)>& ask,
                        const std::function<void(EnginePage&)>& check) {
  const auto end = runTestInShell(
      [&ask] {
        auto context = context::buildAppContext(context::AssetTable::embedded());
        if (ask) ask(context.configuration.app.windows.front());
        return context;
      },
      [&check](shell::Application& application) {
        EnginePage page(application, "main");
        page.waitForLoad();
        check(page);
      },
      std::chrono::seconds(40));
  EXPECT_EQ(end.exitCode, 0) << end.describe();
}

TEST(ShellWindowState, EachSettingAskedForIsWhatTheWindowShows) {
  for (const auto& c : windowCases()) {
    SCOPED_TRACE(c.setting);
    checkWindowInShell(c.ask, [&c](EnginePage& page) {
      const auto shown = readBack(page, c.readBack);
      for (const auto& expected : c.shows) EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    });
  }
}

// So that a read-back that always shows the setting cannot pass the table above.
TEST(ShellWindowState, TheProgramsOwnWindowShowsNoneOfThem) {
  checkWindowInShell({}, [](EnginePage& page) {
    for (const auto& c : windowCases()) {
      const auto shown = readBack(page, c.readBack);
      for (const auto& expected : c.shows)
        EXPECT_EQ(shown.find(expected), std::string::npos) << c.setting << "\n" << shown;
    }
  });
}

}  // namespace
}  // namespace quorvin::tests
