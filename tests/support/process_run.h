#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvin::tests {

struct ProcessRequest {
  ProcessRequest() = default;
  explicit ProcessRequest(std::vector<std::string> programAndArguments) : arguments(std::move(programAndArguments)) {}

  std::vector<std::string> arguments;
  // Variables to set (a value) or to remove (no value) in the inherited environment.
  std::map<std::string, std::optional<std::string>> environment;
  std::optional<std::filesystem::path> workingDirectory;
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

struct ProcessOutcome {
  // Set when the process exited by itself.
  std::optional<int> exitCode;
  // Set when a signal ended it, as one does when it is killed for taking too long.
  std::optional<int> terminatingSignal;
  bool timedOut = false;
  std::string standardOutput;
  std::string standardError;

  // How it ended, e.g. "exit code 1" or "killed by signal Killed (timed out)".
  std::string end() const;
  // How it ended and what it wrote, for a failure message.
  std::string describe() const;
};

// Runs the program to its end, or kills it once the timeout has passed, and gives how it ended
// and what it wrote. The default main context keeps running meanwhile, so that a window of this
// process goes on answering a program that talks to it (the drop tool does, during a drop).
// Throws std::runtime_error when the program cannot be started.
ProcessOutcome runProcess(const ProcessRequest& request);

// Runs the program as runProcess does and gives its standard output; throws std::runtime_error,
// with what it wrote, unless it exits with 0 in time.
std::string runToSuccess(std::vector<std::string> arguments,
                         std::chrono::milliseconds timeout = std::chrono::seconds(30));

}  // namespace quorvin::tests
