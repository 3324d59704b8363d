#include "tests/support/xvfb_display.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace quorvin::tests {
namespace {

constexpr int displayReportFd = 3;
constexpr int startTimeoutMs = 10000;

struct FileDescriptor {
  int fd = -1;
  ~FileDescriptor() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

XvfbDisplay::XvfbDisplay() {
  std::array<int, 2> pipe{};
  if (pipe2(pipe.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe for Xvfb");
  const FileDescriptor readEnd{pipe[0]}, writeEnd{pipe[1]};

  // The server writes its display number to this descriptor once it accepts connections.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.fd, displayReportFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string fdText = std::to_string(displayReportFd);
  std::vector<const char*> arguments{"Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", "1280x1024x24",
                                     "-nolisten", "tcp", "-noreset", nullptr};
  const int spawned = posix_spawnp(&serverPid_, "Xvfb", &actions, nullptr, const_cast<char**>(arguments.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start Xvfb: " + std::string(g_strerror(spawned)));

  std::string number;
  pollfd ready{readEnd.fd, POLLIN, 0};
  while (!number.ends_with('\n')) {
    if (poll(&ready, 1, startTimeoutMs) <= 0) break;
    char chunk[16];
    const auto got = read(readEnd.fd, chunk, sizeof chunk);
    if (got <= 0) break;
    number.append(chunk, static_cast<std::size_t>(got));
  }
  if (!number.ends_with('\n')) {
    kill(serverPid_, SIGKILL);
    waitpid(serverPid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not report its display");
  }
  number.pop_back();
  name_ = ":" + number;
  g_setenv("DISPLAY", name_.c_str(), TRUE);
  g_unsetenv("WAYLAND_DISPLAY");
}

XvfbDisplay::~XvfbDisplay() {
  kill(serverPid_, SIGTERM);
  waitpid(serverPid_, nullptr, 0);
}

}  // namespace quorvin::tests
