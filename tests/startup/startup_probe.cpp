// Runs the program's start-up with one step replaced, as named by the first argument.

#include <pthread.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "context/build_app_context.h"
#include "shell/runtime/fatal_error.h"
#include "shell/runtime/process_start.h"
#include "src/lib.h"

namespace {

using quorvin::StartupSteps;
using quorvin::context::AssetTable;
using quorvin::shell::AppContext;

// Set from the first argument by main before start-up runs. startUp reads it to choose which step
// to replace.
std::string_view mode;

// Returns the process's VmSize in bytes, or 0 when no such line is found. The line is given in kB,
// and stoull skips the spaces and stops at " kB", so "VmSize:   20480 kB" gives 20971520.
std::size_t virtualMemorySize() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// Stands in for context construction and fails at once with a FatalError.
AppContext failingConstruction(AssetTable) { throw quorvin::shell::FatalError("the catalogue cannot be built"); }

// Asks for 1 << 60 bytes. volatile keeps the size from being treated as a known constant. The
// print and the exit with 3 are reached only if the allocation succeeds.
AppContext exhaustingConstruction(AssetTable) {
  const volatile std::size_t huge = std::size_t{1} << 60;
  std::vector<char> block(huge);
  std::printf("allocated %p\n", static_cast<void*>(block.data()));
  std::exit(3);
}

// Prints the calling thread's stack size as pthread reports it, then builds the real context from
// the given assets.
AppContext measuringConstruction(AssetTable assets) {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  std::printf("worker stack: %zu bytes\n", size);
  std::fflush(stdout);
  return quorvin::context::buildAppContext(std::move(assets));
}

std::expected<void, quorvin::shell::Error> refusingShell(quorvin::shell::Builder, AppContext) {
  return std::unexpected(quorvin::shell::Error{"the display went away"});
}

// Stands in for the shell run: it prints the package name and the asset count it was handed, then
// reports success.
std::expected<void, quorvin::shell::Error> returningShell(quorvin::shell::Builder, AppContext context) {
  std::printf("shell got the context of %s with %zu assets\n", context.packageIdentity.name.c_str(),
              context.assets->entries().size());
  return {};
}

void startUp() {
  auto steps = quorvin::defaultStartupSteps();
  if (mode == "spawn-failure") {
    // Leave too little address space for the worker's 8 MiB stack.
    const rlimit limit{virtualMemorySize() + (5 << 20), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
  } else if (mode == "construction-failure") {
    steps.buildContext = &failingConstruction;
  } else if (mode == "allocation-failure") {
    steps.buildContext = &exhaustingConstruction;
  } else if (mode == "shell-failure") {
    steps.runShell = &refusingShell;
  } else if (mode == "stack-size") {
    steps.buildContext = &measuringConstruction;
    steps.runShell = &returningShell;
  } else {
    // Any other mode ends with 2, the same code main returns for a wrong argument count.
    std::cerr << "unknown mode\n";
    std::exit(2);
  }
  quorvin::runWith(steps);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  mode = argv[1];
  // mode is set before this call, because startUp reads it when startProcess runs it.
  return quorvin::shell::startProcess(&startUp);
}
