#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "shell/app_context.h"
#include "shell/application.h"
#include "shell/builder.h"
#include "tests/support/process_run.h"

namespace quorvin::tests {

// The shell as the child runs it.
struct ShellChildRequest {
  // Builds the context in the child; the program's own context when empty.
  std::function<shell::AppContext()> makeContext;
  // The start-up hook as shell::run calls it; hookRunningTest makes one of a test's body.
  shell::StartupHook hook;
  // Variables to set (a value) or to remove (no value) in the child before the shell starts.
  std::map<std::string, std::optional<std::string>> environment;
  std::optional<std::filesystem::path> workingDirectory;
  std::chrono::seconds timeout{60};
};

// How the child ended, what it wrote, and what shell::run returned if it did return.
struct ShellChildEnd : ProcessOutcome {
  // "success" or the error's description.
  std::optional<std::string> runReturned;

  // How the child ended and what shell::run returned, for a failure message; what the child
  // wrote has been passed on already.
  std::string describe() const;
};

// The child's exit code once shell::run has returned, and when making the context or running the
// shell threw.
inline constexpr int exitCodeAfterRunReturned = 4;
inline constexpr int exitCodeAfterException = 5;

// Runs the shell in a child process of its own, as the program runs it, and gives the child's
// end. A GoogleTest check that fails in the child fails the current test here as well. What the
// child writes is passed on as it comes and kept. A child still running after the timeout is
// killed with the processes it started.
ShellChildEnd runShellInChild(const ShellChildRequest& request);

// A start-up hook that runs `test` on the main thread, with the windows already there, and then
// ends the child: with 0 when no check of the current test has failed, with 1 otherwise (an
// exception from `test` is a failure).
shell::StartupHook hookRunningTest(std::function<void(shell::Application&)> test);

// The usual case: `test` run by hookRunningTest in the shell with the context `makeContext` makes.
ShellChildEnd runTestInShell(std::function<shell::AppContext()> makeContext,
                             std::function<void(shell::Application&)> test, std::chrono::seconds timeout);

}  // namespace quorvin::tests
