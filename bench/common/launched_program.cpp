/*
 * Starts a command as the leader of a new process group, polls for its exit without blocking, and
 * on destruction signals both that group and every descendant found beforehand, first with SIGTERM
 * and then with SIGKILL.
 */
#include "bench/common/launched_program.h"

#include "bench/common/process_tree.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace quorvin::bench {

LaunchedProgram::LaunchedProgram(const std::vector<std::string>& command) {
  if (command.empty()) throw std::runtime_error("no program to start");
  std::vector<char*> arguments;
  for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  startedAt_ = std::chrono::steady_clock::now();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // Both sides call setpgid, so the new group exists whichever process runs first after the
    // fork.
    setpgid(0, 0);
    execvp(arguments[0], arguments.data());
    // Reached only when execvp fails; the parent sees an exit with status 127.
    _exit(127);
  }
  setpgid(pid_, pid_);
}

bool LaunchedProgram::hasExited() {
  if (reaped_) return true;
  int status = 0;
  reaped_ = waitpid(pid_, &status, WNOHANG) == pid_;
  return reaped_;
}

LaunchedProgram::~LaunchedProgram() {
  // Helpers may have left the group (a browser's zygote does), so the tree is ended by pid too.
  const auto tree = processTree(pid_);
  // The tree was read before any signal, while the processes still show their parent links.
  kill(-pid_, SIGTERM);
  for (pid_t member : tree) kill(member, SIGTERM);
  // Up to 100 polls of 20 ms, about 2 s, for a clean exit before everything is killed.
  for (int wait = 0; wait < 100 && !hasExited(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  kill(-pid_, SIGKILL);
  for (pid_t member : tree) kill(member, SIGKILL);
  if (!reaped_) waitpid(pid_, nullptr, 0);
}

}  // namespace quorvin::bench
