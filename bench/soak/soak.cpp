// A long typing session with real key presses, to see whether memory grows or key presses get
// slower over many rounds and tests: the program is started, a language chosen, and keys typed
// into the page for a set time; each test that ends is followed by the next ("Try Again").
// The bare WebKitGTK reference then runs the same keys for the same time.
//
//   quorvin_soak [--seconds N] [--interval N] [--no-reference] [--verbose] [-- PROGRAM ARGS...]
//
// Needs an X server with XTest and MIT-SHM (e.g. under xvfb-run). Prints one line per interval
// (rounds so far, key presses, keypress-to-pixels median and 95th percentile, memory), then
//   soak: <rounds> rounds in <s> s, PSS <start> MB -> <end> MB (<growth> %)
// and the same line for the reference. Memory is the proportional set size of the program and all
// its processes (the engine's web and network processes too), from /proc/<pid>/smaps_rollup.

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/game_screen.h"
#include "bench/common/launched_program.h"
#include "bench/common/process_tree.h"
#include "bench/common/statistics.h"
#include "bench/common/window_lookup.h"
#include "bench/soak/typing_session.h"

namespace {

using namespace quorvin::bench;
using Clock = std::chrono::steady_clock;

struct Options {
  int seconds = 60;
  int interval = 10;
  bool reference = true;
  bool verbose = false;
  std::vector<std::string> command{QUORVIN_PROGRAM};
};

Options parseOptions(int argc, char** argv) {
  Options options;
  gint seconds = options.seconds, interval = options.interval;
  gboolean noReference = FALSE, verbose = FALSE;
  GOptionEntry entries[] = {
      {"seconds", 0, 0, G_OPTION_ARG_INT, &seconds, "how long to type into each program (default 60)", "N"},
      {"interval", 0, 0, G_OPTION_ARG_INT, &interval, "seconds between two reports (default 10)", "N"},
      {"no-reference", 0, 0, G_OPTION_ARG_NONE, &noReference, "skip the bare WebKitGTK reference", nullptr},
      {"verbose", 0, 0, G_OPTION_ARG_NONE, &verbose, "report each process's memory at the end", nullptr},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_autoptr(GOptionContext) context = g_option_context_new("[-- PROGRAM ARGS...]");
  g_option_context_add_main_entries(context, entries, nullptr);
  g_autoptr(GError) error = nullptr;
  if (!g_option_context_parse(context, &argc, &argv, &error)) throw std::runtime_error(error->message);
  if (seconds < 1 || interval < 1) throw std::runtime_error("--seconds and --interval need at least 1");
  options.seconds = seconds;
  options.interval = interval;
  options.reference = !noReference;
  options.verbose = verbose;
  std::vector<std::string> command;
  for (int index = 1; index < argc; ++index)
    if (std::string_view(argv[index]) != "--") command.emplace_back(argv[index]);
  if (!command.empty()) options.command = std::move(command);
  return options;
}

double megabytes(long kibibytes) { return static_cast<double>(kibibytes) * 1024 / 1e6; }

long treeProportionalSetSizeKiB(pid_t root, bool verbose) {
  long total = 0;
  for (pid_t member : processTree(root)) {
    const auto share = proportionalSetSizeKiB(member);
    if (!share) continue;
    total += *share;
    if (verbose) {
      g_autofree char* name = nullptr;
      g_autofree char* path = g_strdup_printf("/proc/%d/comm", member);
      g_file_get_contents(path, &name, nullptr, nullptr);
      std::printf("    %d %s: %.1f MB\n", member, name ? g_strstrip(name) : "?", megabytes(*share));
    }
  }
  return total;
}

Window waitForProgramWindow(Display* display, LaunchedProgram& program) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  for (;;) {
    if (auto found = findTopLevelWindow(display, {"Quorvin", processTree(program.pid())})) return *found;
    if (program.hasExited()) throw std::runtime_error("the program ended before showing its window");
    if (Clock::now() > deadline) throw std::runtime_error("the program showed no window");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

struct SoakFigures {
  int rounds = 0;
  int tests = 0;
  double seconds = 0;
  long startKiB = 0;
  long endKiB = 0;
};

SoakFigures soak(const std::vector<std::string>& command, const Options& options) {
  auto display = openDisplay();
  LaunchedProgram program(command);
  const Window window = waitForProgramWindow(display.get(), program);
  waitForPaintedPage(display.get(), window, std::chrono::seconds(30));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the load's last tasks
  TypingSession session(display.get(), window, enterGameScreen(display.get(), window));

  SoakFigures figures;
  figures.startKiB = treeProportionalSetSizeKiB(program.pid(), false);
  const auto started = Clock::now();
  const auto end = started + std::chrono::seconds(options.seconds);
  auto nextReport = started + std::chrono::seconds(options.interval);
  std::vector<double> latencies;
  int keys = 0, misses = 0;
  // Pauses of varying length put the presses at different points of the page's animations.
  for (int index = 0; Clock::now() < end; ++index) {
    const KeyOutcome outcome = session.pressNextKey();
    ++keys;
    if (outcome.millisecondsToPixels)
      latencies.push_back(*outcome.millisecondsToPixels);
    else
      ++misses;
    figures.rounds += outcome.completedRound;
    figures.tests += outcome.completedTest;
    if (program.hasExited()) throw std::runtime_error("the program ended during the soak");

    if (Clock::now() >= nextReport || Clock::now() >= end) {
      const double at = std::chrono::duration<double>(Clock::now() - started).count();
      const long kib = treeProportionalSetSizeKiB(program.pid(), false);
      if (latencies.empty()) {
        std::printf("  %5.0f s: %d rounds, %d tests, %d keys, none changed the text box, PSS %.1f MB\n", at,
                    figures.rounds, figures.tests, keys, megabytes(kib));
      } else {
        const Summary summary = summarize(latencies);
        std::printf(
            "  %5.0f s: %d rounds, %d tests, %d keys (%d without a change), keypress to pixels median "
            "%.1f ms, p95 %.1f ms, PSS %.1f MB\n",
            at, figures.rounds, figures.tests, keys, misses, summary.median, summary.p95, megabytes(kib));
      }
      std::fflush(stdout);
      latencies.clear();
      keys = misses = 0;
      nextReport += std::chrono::seconds(options.interval);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + (index * 37) % 60));
  }
  figures.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  figures.endKiB = treeProportionalSetSizeKiB(program.pid(), options.verbose);
  return figures;
}

void report(const char* name, const SoakFigures& figures) {
  const double growth =
      100.0 * static_cast<double>(figures.endKiB - figures.startKiB) / static_cast<double>(figures.startKiB);
  std::printf("%s: %d rounds in %.0f s, PSS %.1f MB -> %.1f MB (%+.1f %%)\n", name, figures.rounds, figures.seconds,
              megabytes(figures.startKiB), megabytes(figures.endKiB), growth);
}

int run(const Options& options) {
  std::printf("%s, %d s:\n", options.command.front().c_str(), options.seconds);
  const SoakFigures program = soak(options.command, options);
  report("soak", program);
  std::printf("  (%d tests)\n", program.tests);
  if (!options.reference) return 0;

  std::printf("reference, bare WebKitGTK with the page from disk, %d s:\n", options.seconds);
  const SoakFigures reference = soak({QUORVIN_REFERENCE, QUORVIN_FRONTEND_DIR}, options);
  report("reference", reference);
  std::printf("  (%d tests)\n", reference.tests);
  report("soak", program);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(parseOptions(argc, argv));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorvin_soak: %s\n", failure.what());
    return 2;
  }
}
