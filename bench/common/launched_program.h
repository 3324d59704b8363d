#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace quorvin::bench {

// A program started by a tool, in a process group of its own; destroying the owner ends the
// program and every process it started.
class LaunchedProgram {
 public:
  // Throws std::runtime_error when the program cannot be started.
  explicit LaunchedProgram(const std::vector<std::string>& command);
  ~LaunchedProgram();
  LaunchedProgram(const LaunchedProgram&) = delete;
  LaunchedProgram& operator=(const LaunchedProgram&) = delete;

  pid_t pid() const { return pid_; }
  // Taken right before the fork, so that a start-up time includes the exec.
  std::chrono::steady_clock::time_point startedAt() const { return startedAt_; }
  bool hasExited();

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::chrono::steady_clock::time_point startedAt_;
};

}  // namespace quorvin::bench
