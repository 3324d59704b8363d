#include "tests/support/shell_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <thread>

#include "shell/builder.h"
#include "shell/run.h"

namespace quorvin::tests {
namespace {

[[noreturn]] void runChild(const std::function<shell::AppContext()>& makeContext,
                           const std::function<void(shell::Application&)>& test) {
  // A group of its own, so that a timeout ends the web engine's processes with it.
  setpgid(0, 0);
  try {
    shell::Builder builder;
    builder.setStartupHook([&test](shell::Application& application) -> std::expected<void, shell::Error> {
      try {
        test(application);
      } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
      }
      std::fflush(nullptr);
      application.exit(::testing::Test::HasFailure() ? 1 : 0);
      return {};
    });
    auto ran = shell::run(std::move(builder), makeContext());
    std::fprintf(stderr, "the shell returned: %s\n", ran ? "success" : ran.error().description.c_str());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "the shell could not run: %s\n", failure.what());
  }
  std::fflush(nullptr);
  _exit(2);
}

std::string describeEnd(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by signal ") + strsignal(WTERMSIG(status));
  return "ended with status " + std::to_string(status);
}

}  // namespace

std::string runShellInChild(const std::function<shell::AppContext()>& makeContext,
                            const std::function<void(shell::Application&)>& test, std::chrono::seconds timeout) {
  std::fflush(nullptr);  // or the child would write the parent's buffered output again
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) runChild(makeContext, test);
  setpgid(child, child);

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-child, SIGKILL);
      waitpid(child, &status, 0);
      return "still running after " + std::to_string(timeout.count()) + " s, killed";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return describeEnd(status);
}

}  // namespace quorvin::tests
