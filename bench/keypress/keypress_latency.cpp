// Key press to changed pixels, as a user feels it: a real key event through XTest into the
// page's focused text box, then the text box's pixels on the screen polled until they change.
//
//   quorvin_keypress_latency [--keys N] [--poll-us US] [--title PREFIX | --window ID] [-- PROGRAM ARGS...]
//
// With a program it is started first and its window awaited; without one, the window is found by
// its title or id. Prints one line: keys=… misses=… min_ms=… median_ms=… p95_ms=… max_ms=…
// The page may show the language selector (the tool picks a language) or the game screen.

#include "bench/common/game_screen.h"
#include "bench/common/launched_program.h"
#include "bench/common/page_probe.h"
#include "bench/common/process_tree.h"
#include "bench/common/screen_capture.h"
#include "bench/common/statistics.h"
#include "bench/common/synthetic_input.h"
#include "bench/common/window_lookup.h"

#include <X11/keysym.h>
#include <glib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quorvin::bench;
using Clock = std::chrono::steady_clock;

constexpr auto changeTimeout = std::chrono::seconds(3);

std::optional<double> millisecondsUntilChange(Display* display, ScreenCapture& capture, KeySym key,
                                              std::chrono::microseconds pollInterval) {
  ScreenImage before, now;
  capture.grab(before);
  const auto pressed = Clock::now();
  pressKey(display, key);
  while (Clock::now() - pressed < changeTimeout) {
    capture.grab(now);
    if (isVisibleChange(compareImages(before, now)))
      return std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
    std::this_thread::sleep_for(pollInterval);
  }
  return std::nullopt;
}

struct Options {
  int keys = 60;
  // Every look costs the X server a copy of the box, and that server also draws the window.
  std::chrono::microseconds pollInterval{1000};
  std::string title = "Quorvin";
  std::optional<Window> window;
  bool verbose = false;
  std::vector<std::string> command;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  gint keys = options.keys;
  g_autofree gchar* title = nullptr;
  g_autofree gchar* window = nullptr;
  gboolean verbose = FALSE;
  gint pollMicroseconds = static_cast<gint>(options.pollInterval.count());
  GOptionEntry entries[] = {
      {"keys", 0, 0, G_OPTION_ARG_INT, &keys, "key presses to time (default 60)", "N"},
      {"title", 0, 0, G_OPTION_ARG_STRING, &title, "title prefix of the window (default Quorvin)", "PREFIX"},
      {"window", 0, 0, G_OPTION_ARG_STRING, &window, "X window id instead of a title", "ID"},
      {"poll-us", 0, 0, G_OPTION_ARG_INT, &pollMicroseconds, "pause between looks at the box (default 1000)", "US"},
      {"verbose", 0, 0, G_OPTION_ARG_NONE, &verbose, "print every latency on standard error", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_autoptr(GOptionContext) context = g_option_context_new("[-- PROGRAM ARGS...]");
  g_option_context_add_main_entries(context, entries, nullptr);
  g_autoptr(GError) error = nullptr;
  if (!g_option_context_parse(context, &argc, &argv, &error)) throw std::runtime_error(error->message);
  if (keys < 2) throw std::runtime_error("--keys needs at least 2");
  options.keys = keys;
  options.verbose = verbose;
  if (pollMicroseconds < 0) throw std::runtime_error("--poll-us cannot be negative");
  options.pollInterval = std::chrono::microseconds(pollMicroseconds);
  if (title) options.title = title;
  if (window) options.window = static_cast<Window>(std::stoul(window, nullptr, 0));
  for (int index = 1; index < argc; ++index)
    if (std::string_view(argv[index]) != "--") options.command.emplace_back(argv[index]);
  return options;
}

int measure(const Options& options) {
  auto display = openDisplay();
  std::unique_ptr<LaunchedProgram> program;
  Window window = 0;
  if (!options.command.empty()) {
    program = std::make_unique<LaunchedProgram>(options.command);
    // The window may belong to a helper of the program (a wrapper script's exec keeps the pid).
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    for (;;) {
      const auto tree = processTree(program->pid());
      if (auto found = findTopLevelWindow(display.get(), {options.title, tree})) {
        window = *found;
        break;
      }
      if (program->hasExited()) throw std::runtime_error("the program ended before showing its window");
      if (Clock::now() > deadline) throw std::runtime_error("the program showed no window");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    waitForPaintedPage(display.get(), window, std::chrono::seconds(30));
    // Let the load's last tasks finish before the first key.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  } else {
    window = options.window ? *options.window
                            : waitForTopLevelWindow(display.get(), {options.title, {}}, std::chrono::seconds(5));
  }

  ScreenCapture whole(display.get(), windowArea(display.get(), window));
  Rect box;
  focusWindow(display.get(), window);
  if (auto focused = findFocusedTextBox(whole.grab())) {
    const Rect area = whole.area();
    box = Rect{area.x + focused->x, area.y + focused->y, focused->width, focused->height};
  } else {
    box = enterGameScreen(display.get(), window);
  }

  ScreenCapture capture(display.get(), box);
  // One glyph stays in the box, so that the placeholder never comes back; the timed keys then
  // add a second glyph and take it away again.
  if (!millisecondsUntilChange(display.get(), capture, XK_m, options.pollInterval))
    throw std::runtime_error("the first key showed nothing in the text box");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));

  std::vector<double> latencies;
  int misses = 0;
  for (int index = 0; index < options.keys; ++index) {
    // Pauses of varying length put the presses at different points of the page's animation.
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + (index * 37) % 120));
    const auto latency =
        millisecondsUntilChange(display.get(), capture, index % 2 == 0 ? XK_m : XK_BackSpace, options.pollInterval);
    if (latency)
      latencies.push_back(*latency);
    else
      ++misses;
    if (options.verbose) latency ? std::fprintf(stderr, "%.1f ", *latency) : std::fprintf(stderr, "miss ");
  }
  if (options.verbose) std::fprintf(stderr, "\n");
  if (latencies.empty()) throw std::runtime_error("no key press changed the text box");
  const Summary summary = summarize(latencies);
  std::printf("keys=%d misses=%d min_ms=%.1f median_ms=%.1f p95_ms=%.1f max_ms=%.1f\n", options.keys, misses,
              summary.minimum, summary.median, summary.p95, summary.maximum);
  return misses == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return measure(parseOptions(argc, argv));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorvin_keypress_latency: %s\n", failure.what());
    return 2;
  }
}
