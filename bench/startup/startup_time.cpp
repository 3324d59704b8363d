// Start-up as a user sees it: from the exec to the window showing the painted page (the dark
// gradient, the heading's gradient glyphs and the language buttons), polled on the screen.
// Several programs are started in turn, round after round, so that a drift of the machine's
// load touches them all alike.
//
//   quorvin_startup_time [--runs N] [--title PREFIX] -- NAME=PROGRAM ARGS... [-- NAME=PROGRAM ARGS...]
//
// Prints one line per program: name=… runs=… min_ms=… median_ms=… max_ms=…

#include "bench/common/launched_program.h"
#include "bench/common/page_probe.h"
#include "bench/common/process_tree.h"
#include "bench/common/screen_capture.h"
#include "bench/common/statistics.h"
#include "bench/common/window_lookup.h"

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quorvin::bench;
using Clock = std::chrono::steady_clock;

constexpr auto launchTimeout = std::chrono::seconds(30);

struct Contender {
  std::string name;
  std::vector<std::string> command;
  std::vector<double> milliseconds;
};

struct Options {
  int runs = 10;
  std::string title = "Quorvin";
  std::vector<Contender> contenders;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  gint runs = options.runs;
  g_autofree gchar* title = nullptr;
  GOptionEntry entries[] = {
      {"runs", 0, 0, G_OPTION_ARG_INT, &runs, "start-ups per program (default 10)", "N"},
      {"title", 0, 0, G_OPTION_ARG_STRING, &title, "title prefix of the window (default Quorvin)", "PREFIX"},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_autoptr(GOptionContext) context = g_option_context_new("-- NAME=PROGRAM ARGS... [-- NAME=PROGRAM ARGS...]");
  g_option_context_add_main_entries(context, entries, nullptr);
  g_autoptr(GError) error = nullptr;
  if (!g_option_context_parse(context, &argc, &argv, &error)) throw std::runtime_error(error->message);
  if (runs < 1) throw std::runtime_error("--runs needs at least 1");
  options.runs = runs;
  if (title) options.title = title;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--") continue;
    // A program's first word names it; "--" separates programs.
    const bool startsProgram = index == 1 || std::string_view(argv[index - 1]) == "--";
    if (startsProgram) {
      const auto equals = argument.find('=');
      if (equals == std::string_view::npos || equals == 0)
        throw std::runtime_error("each program starts with NAME=PROGRAM, not \"" + std::string(argument) + "\"");
      options.contenders.push_back(
          {std::string(argument.substr(0, equals)), {std::string(argument.substr(equals + 1))}, {}});
    } else {
      options.contenders.back().command.emplace_back(argument);
    }
  }
  if (options.contenders.empty()) throw std::runtime_error("no program given");
  return options;
}

double millisecondsToPaintedPage(Display* display, const Options& options, const Contender& contender) {
  LaunchedProgram program(contender.command);
  const auto deadline = program.startedAt() + launchTimeout;
  std::optional<Window> window;
  std::unique_ptr<ScreenCapture> capture;
  ScreenImage image;
  while (Clock::now() < deadline) {
    if (!window) {
      window = findTopLevelWindow(display, {options.title, processTree(program.pid())});
      if (window) capture = std::make_unique<ScreenCapture>(display, windowArea(display, *window));
    }
    if (capture) {
      capture->grab(image);
      if (showsPaintedPage(image))
        return std::chrono::duration<double, std::milli>(Clock::now() - program.startedAt()).count();
    }
    if (program.hasExited()) throw std::runtime_error(contender.name + " ended before showing the page");
    // Each look copies the whole window out of the X server that the program draws through;
    // looking more often would slow the program down more than it sharpens the figure.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error(contender.name + " did not show the painted page within 30 s");
}

int measure(Options options) {
  auto display = openDisplay();
  for (int run = 0; run < options.runs; ++run)
    for (auto& contender : options.contenders) {
      contender.milliseconds.push_back(millisecondsToPaintedPage(display.get(), options, contender));
      // The ended program's window must be gone before the next one is looked for.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
  for (const auto& contender : options.contenders) {
    const Summary summary = summarize(contender.milliseconds);
    std::printf("name=%s runs=%zu min_ms=%.1f median_ms=%.1f max_ms=%.1f\n", contender.name.c_str(),
                contender.milliseconds.size(), summary.minimum, summary.median, summary.maximum);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return measure(parseOptions(argc, argv));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorvin_startup_time: %s\n", failure.what());
    return 2;
  }
}
