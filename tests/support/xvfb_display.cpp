/*
 * Starts Xvfb with -displayfd, so the server picks a free display number and writes it as a line
 * to an inherited pipe. The constructor reads that line, names the display ":N", and optionally
 * points DISPLAY at it while removing WAYLAND_DISPLAY, so children connect to this X server. The
 * destructor terminates and reaps the server only in the process that created the object. `kill()`
 * ends the server at once and sets the pid to -1 so the destructor skips it.
 */
#include "tests/support/xvfb_display.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "tests/support/file_descriptor.h"

extern char** environ;

namespace quorvin::tests {
namespace {

// The pipe's write end appears under this number in the server, which is given the same number as
// text after -displayfd.
constexpr int displayReportFd = 3;
// Applies to each `poll`, so a number arriving in several pieces can take longer in total.
constexpr int startTimeoutMs = 10000;

}  // namespace

XvfbDisplay::XvfbDisplay(DisplayVariable variable) : ownerPid_(getpid()) {
  const auto [readEnd, writeEnd] = makePipe();

  // The server writes its display number to this descriptor once it accepts connections.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), displayReportFd);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const std::string fdText = std::to_string(displayReportFd);
  std::vector<const char*> arguments{"Xvfb",         "-displayfd", fdText.c_str(), "-screen",  "0",
                                     "1280x1024x24", "-nolisten",  "tcp",          "-noreset", nullptr};
  const int spawned =
      posix_spawnp(&serverPid_, "Xvfb", &actions, nullptr, const_cast<char**>(arguments.data()), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start Xvfb: " + std::string(g_strerror(spawned)));

  std::string number;
  pollfd ready{readEnd.get(), POLLIN, 0};
  // Stops on a newline, a timeout, end of file or a read error; for example, "57\n" becomes ":57".
  while (!number.ends_with('\n')) {
    if (poll(&ready, 1, startTimeoutMs) <= 0) break;
    char chunk[16];
    const auto got = read(readEnd.get(), chunk, sizeof chunk);
    if (got <= 0) break;
    number.append(chunk, static_cast<std::size_t>(got));
  }
  if (!number.ends_with('\n')) {
    ::kill(serverPid_, SIGKILL);
    waitpid(serverPid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not report its display");
  }
  number.pop_back();
  name_ = ":" + number;
  if (variable == DisplayVariable::leftAsItIs) return;
  g_setenv("DISPLAY", name_.c_str(), TRUE);
  g_unsetenv("WAYLAND_DISPLAY");
}

XvfbDisplay::~XvfbDisplay() {
  // Skips the cleanup in forked copies of the object and after `kill()`.
  if (getpid() != ownerPid_ || serverPid_ < 0) return;
  ::kill(serverPid_, SIGTERM);
  waitpid(serverPid_, nullptr, 0);
}

void XvfbDisplay::kill() {
  ::kill(serverPid_, SIGKILL);
  waitpid(serverPid_, nullptr, 0);
  serverPid_ = -1;
}

}  // namespace quorvin::tests
