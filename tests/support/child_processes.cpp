/*
 * Reads /proc to find a parent's children by name, count a process's threads and tell whether a
 * process has ended. statusOf parses one process's stat line, and both the child search and the
 * end check use it.
 */
#include "tests/support/child_processes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace quorvin::tests {
namespace {

struct ProcessStatus {
  std::string name;
  char state;
  pid_t parent;
};

// /proc/PID/stat: "pid (name) state parent ..."; the name may hold spaces and parentheses.
std::optional<ProcessStatus> statusOf(pid_t process) {
  std::ifstream file("/proc/" + std::to_string(process) + "/stat");
  std::string line;
  // A process that has gone leaves no readable stat file, which gives nullopt.
  if (!std::getline(file, line)) return std::nullopt;
  const auto open = line.find('(');
  const auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  // The name is taken between the first '(' and the last ')', so a name such as "a) (b" keeps its
  // inner parentheses. State and parent are read after the last ')'.
  ProcessStatus status{line.substr(open + 1, close - open - 1), '?', 0};
  std::istringstream rest(line.substr(close + 1));
  if (!(rest >> status.state >> status.parent)) return std::nullopt;
  return status;
}

}  // namespace

std::vector<pid_t> childProcessesNamed(pid_t parent, std::string_view name) {
  std::vector<pid_t> children;
  std::error_code error;
  // If /proc cannot be opened, error is set and the list comes back empty instead of an exception
  // being thrown.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const auto file = entry.path().filename().string();
    // Only all-digit entries are processes, so entries such as "self" are skipped.
    if (file.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto process = static_cast<pid_t>(std::stol(file));
    // A process that ends between the listing and the read gives nullopt and is passed over.
    if (const auto status = statusOf(process); status && status->parent == parent && status->name == name)
      children.push_back(process);
  }
  return children;
}

std::size_t threadCount(pid_t process) {
  std::error_code error;
  const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(process) + "/task", error);
  // Each entry under task is one thread. A directory that cannot be read, as for a process that
  // has gone, gives 0.
  return error ? 0 : static_cast<std::size_t>(std::distance(tasks, std::filesystem::directory_iterator()));
}

bool hasEnded(pid_t process) {
  const auto status = statusOf(process);
  // 'Z' (zombie) and 'X' (dead) both count as ended, and so does a missing stat file.
  return !status || status->state == 'Z' || status->state == 'X';
}

}  // namespace quorvin::tests
