// Memory as the system counts it for a running program: the proportional set size of the
// program and every process it started (the engine's web and network processes, a browser's
// zygotes and helpers), after the page has been painted and a language chosen.
//
//   quorvin_memory_pss [--title PREFIX] [--settle MS] -- PROGRAM ARGS...
//
// Prints one line: processes=… pss_kib=… unique_kib=… private_kib=… and each process's name and
// PSS. unique_kib counts every physical page of the tree once: the PSS the tree would have if no
// other program shared its libraries, which on a busy machine moves the PSS by tens of MB.

#include "bench/common/game_screen.h"
#include "bench/common/launched_program.h"
#include "bench/common/process_tree.h"
#include "bench/common/window_lookup.h"

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace quorvin::bench;
using Clock = std::chrono::steady_clock;

struct Options {
  std::string title = "Quorvin";
  int settleMilliseconds = 3000;
  std::vector<std::string> command;
};

Options parseOptions(int argc, char** argv) {
  Options options;
  g_autofree gchar* title = nullptr;
  gint settle = options.settleMilliseconds;
  GOptionEntry entries[] = {
      {"title", 0, 0, G_OPTION_ARG_STRING, &title, "title prefix of the window (default Quorvin)", "PREFIX"},
      {"settle", 0, 0, G_OPTION_ARG_INT, &settle, "wait on the game screen before reading (default 3000)", "MS"},
      {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr}};
  g_autoptr(GOptionContext) context = g_option_context_new("-- PROGRAM ARGS...");
  g_option_context_add_main_entries(context, entries, nullptr);
  g_autoptr(GError) error = nullptr;
  if (!g_option_context_parse(context, &argc, &argv, &error)) throw std::runtime_error(error->message);
  if (title) options.title = title;
  options.settleMilliseconds = settle;
  for (int index = 1; index < argc; ++index)
    if (std::string_view(argv[index]) != "--") options.command.emplace_back(argv[index]);
  if (options.command.empty()) throw std::runtime_error("no program given after --");
  return options;
}

std::string processName(pid_t process) {
  std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

int measure(const Options& options) {
  auto display = openDisplay();
  LaunchedProgram program(options.command);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  Window window = 0;
  for (;;) {
    if (auto found = findTopLevelWindow(display.get(), {options.title, processTree(program.pid())})) {
      window = *found;
      break;
    }
    if (program.hasExited()) throw std::runtime_error("the program ended before showing its window");
    if (Clock::now() > deadline) throw std::runtime_error("the program showed no window");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  waitForPaintedPage(display.get(), window, std::chrono::seconds(30));
  enterGameScreen(display.get(), window);
  std::this_thread::sleep_for(std::chrono::milliseconds(options.settleMilliseconds));

  MemoryShare total;
  std::string parts;
  const auto tree = processTree(program.pid());
  for (pid_t member : tree) {
    const auto share = memoryShare(member);
    if (!share) continue;
    total.proportionalKiB += share->proportionalKiB;
    total.privateKiB += share->privateKiB;
    parts.append(" ").append(processName(member)).append("=").append(std::to_string(share->proportionalKiB));
  }
  const long unique = uniqueResidentKiB(tree).value_or(0);
  std::printf("processes=%zu pss_kib=%ld unique_kib=%ld private_kib=%ld%s\n", tree.size(), total.proportionalKiB,
              unique, total.privateKiB, parts.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return measure(parseOptions(argc, argv));
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "quorvin_memory_pss: %s\n", failure.what());
    return 2;
  }
}
