#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorvin::tests {

struct ProcessOutcome {
  // Set when the process exited by itself; otherwise it was killed by a signal or for taking too long.
  std::optional<int> exitCode;
  bool timedOut = false;
  std::string standardOutput;
  std::string standardError;
};

struct ProcessRequest {
  std::vector<std::string> arguments;
  // Variables to set (a value) or to remove (no value) in the inherited environment.
  std::map<std::string, std::optional<std::string>> environment;
  std::optional<std::filesystem::path> workingDirectory;
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

// Runs the program to its end, or kills it when the timeout has passed, and gives what it wrote.
ProcessOutcome runProcess(const ProcessRequest& request);

}  // namespace quorvin::tests
