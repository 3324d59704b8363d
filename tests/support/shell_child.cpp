/*
 * Runs the shell in a forked child and brings its results back to the parent. The child redirects
 * stdout and stderr into pipes and writes NUL-terminated records into a third pipe, one for each
 * failed GoogleTest check and one when shell::run returns. The parent polls all three pipes,
 * passes output on while keeping it, reaps the child and kills its process group at the deadline.
 * It allows output a short grace period after the end. takeReport then turns the records into
 * failures of the current test and into runReturned.
 */
#include "tests/support/shell_child.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "context/build_app_context.h"
#include "shell/run.h"
#include "tests/support/file_descriptor.h"

namespace quorvin::tests {
namespace {

using Clock = std::chrono::steady_clock;

// After the child has ended, the engine's processes that it started may hold its output open a
// little longer; then they are ended too.
constexpr auto outputAfterEnd = std::chrono::seconds(3);

// What the child tells the parent besides its output: records that each end with a NUL.
constexpr char failedCheck = 'F';
constexpr char runReturned = 'R';

// Loops over partial writes; a failed or zero write drops the rest of the record. A failed check
// "a.cc:3: x" goes out as 'F', the text and a NUL.
void writeRecord(int fd, char kind, std::string_view text) {
  std::string record(1, kind);
  record.append(text).push_back('\0');
  for (std::string_view rest = record; !rest.empty();) {
    const auto written = write(fd, rest.data(), rest.size());
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

// Tells the parent about every check of the current test that fails in the child.
class FailedCheckReporter : public testing::EmptyTestEventListener {
 public:
  explicit FailedCheckReporter(int fd) : fd_(fd) {}

  // Every failing part is sent, fatal or not. The file and line prefix appears only when
  // GoogleTest knows the file.
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return;
    std::string where;
    if (result.file_name()) where = std::string(result.file_name()) + ":" + std::to_string(result.line_number()) + ": ";
    writeRecord(fd_, failedCheck, where + result.message());
  }

 private:
  int fd_;
};

[[noreturn]] void runChild(const ShellChildRequest& request, int output, int errors, int report) {
  // A group of its own, so that a timeout ends the web engine's processes with it.
  setpgid(0, 0);
  dup2(output, STDOUT_FILENO);
  dup2(errors, STDERR_FILENO);
  // Line buffering onto the pipe lets the parent see each line as it is printed instead of when a
  // block fills.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  // GoogleTest owns its listeners.
  testing::UnitTest::GetInstance()->listeners().Append(new FailedCheckReporter(report));

  // Stays 5 unless shell::run returns. A throw while setting the environment, building the context
  // or running the shell leaves it at 5.
  int exitCode = exitCodeAfterException;
  try {
    for (const auto& [name, value] : request.environment) {
      if (value)
        g_setenv(name.c_str(), value->c_str(), TRUE);
      else
        g_unsetenv(name.c_str());
    }
    if (request.workingDirectory) std::filesystem::current_path(*request.workingDirectory);
    shell::Builder builder;
    builder.setStartupHook(request.hook);
    auto context =
        request.makeContext ? request.makeContext() : context::buildAppContext(context::AssetTable::embedded());
    const auto ran = shell::run(std::move(builder), std::move(context));
    writeRecord(report, runReturned, ran ? "success" : ran.error().description);
    exitCode = exitCodeAfterRunReturned;
  } catch (const std::exception& failure) {
    ADD_FAILURE() << "the shell could not run: " << failure.what();
  } catch (...) {
    ADD_FAILURE() << "the shell could not run: an exception of an unknown type";
  }
  std::fflush(nullptr);
  // _exit skips the atexit handlers and static destructors of the state copied from the parent, so
  // stdio was flushed first.
  _exit(exitCode);
}

// One of the child's outputs: kept, and passed on to the same output of this process.
struct ChildOutput {
  FileDescriptor readEnd;
  std::string* kept;
  std::FILE* passedOn;
};

// Reads what is there; false once the child's side is closed.
bool readSome(ChildOutput& output) {
  char chunk[65536];
  const auto got = read(output.readEnd.get(), chunk, sizeof chunk);
  // Zero means end of file, once every holder of the write end has closed it; an error is handled
  // the same way.
  if (got <= 0) return false;
  output.kept->append(chunk, static_cast<std::size_t>(got));
  if (output.passedOn) {
    std::fwrite(chunk, 1, static_cast<std::size_t>(got), output.passedOn);
    std::fflush(output.passedOn);
  }
  return true;
}

void takeReport(ShellChildEnd& end, std::string_view report) {
  while (!report.empty()) {
    // Records are split at each NUL. A last record without one is still taken, unknown kinds are
    // skipped, and among several runReturned records the last one wins.
    const auto length = report.find('\0');
    const auto record = report.substr(0, length);
    if (!record.empty() && record.front() == failedCheck)
      ADD_FAILURE() << "in the shell's process: " << record.substr(1);
    else if (!record.empty() && record.front() == runReturned)
      end.runReturned = std::string(record.substr(1));
    if (length == std::string_view::npos) break;
    report.remove_prefix(length + 1);
  }
}

}  // namespace

std::string ShellChildEnd::describe() const {
  return "the shell's process ended with " + end() + "; shell::run " +
         (runReturned ? "returned: " + *runReturned : std::string("did not return"));
}

ShellChildEnd runShellInChild(const ShellChildRequest& request) {
  if (!request.hook) throw std::invalid_argument("the shell in the child needs a start-up hook");
  auto output = makePipe(), errors = makePipe(), report = makePipe();
  std::fflush(nullptr);  // or the child would write the parent's buffered output again
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) runChild(request, output.writeEnd.get(), errors.writeEnd.get(), report.writeEnd.get());
  // setpgid is called in both processes, so the group exists before either the child goes on or
  // the parent can kill -child.
  setpgid(child, child);
  // Closing the parent's write ends lets a read see end of file once the child and the processes
  // it started have closed theirs.
  output.writeEnd.reset();
  errors.writeEnd.reset();
  report.writeEnd.reset();

  ShellChildEnd end;
  std::string reportText;
  std::vector<ChildOutput> outputs;
  outputs.push_back({std::move(output.readEnd), &end.standardOutput, stdout});
  outputs.push_back({std::move(errors.readEnd), &end.standardError, stderr});
  outputs.push_back({std::move(report.readEnd), &reportText, nullptr});

  const auto deadline = Clock::now() + request.timeout;
  std::optional<int> status;
  Clock::time_point outputDeadline;
  bool groupKilled = false;
  const auto ended = [&](int waitStatus) {
    status = waitStatus;
    outputDeadline = Clock::now() + outputAfterEnd;
  };
  for (;;) {
    int waitStatus = 0;
    if (!status && waitpid(child, &waitStatus, WNOHANG) == child) ended(waitStatus);
    if (!status && Clock::now() > deadline) {
      end.timedOut = true;
      kill(-child, SIGKILL);
      waitpid(child, &waitStatus, 0);
      ended(waitStatus);
    }
    std::vector<pollfd> open;
    for (const auto& each : outputs)
      if (each.readEnd) open.push_back({each.readEnd.get(), POLLIN, 0});
    if (status && open.empty()) break;
    // After the grace period the whole group is killed once and given one more second. If pipes
    // are still open after that, the loop gives up on them.
    if (status && Clock::now() > outputDeadline) {
      if (groupKilled) break;
      kill(-child, SIGKILL);
      groupKilled = true;
      outputDeadline = Clock::now() + std::chrono::seconds(1);
    }
    // While the child still runs but every pipe is closed, the loop sleeps 50 ms so the reap and
    // deadline checks go on.
    if (open.empty()) {
      poll(nullptr, 0, 50);
      continue;
    }
    if (poll(open.data(), open.size(), 50) <= 0) continue;
    for (const auto& ready : open) {
      if (!(ready.revents & (POLLIN | POLLHUP | POLLERR))) continue;
      for (auto& each : outputs)
        if (each.readEnd.get() == ready.fd && !readSome(each)) each.readEnd.reset();
    }
  }

  // The loop breaks only when status is set, so it always holds a value here.
  if (WIFEXITED(*status)) end.exitCode = WEXITSTATUS(*status);
  if (WIFSIGNALED(*status)) end.terminatingSignal = WTERMSIG(*status);
  takeReport(end, reportText);
  return end;
}

shell::StartupHook hookRunningTest(std::function<void(shell::Application&)> test) {
  return [test = std::move(test)](shell::Application& application) -> std::expected<void, shell::Error> {
    try {
      test(application);
    } catch (const std::exception& failure) {
      ADD_FAILURE() << failure.what();
    } catch (...) {
      ADD_FAILURE() << "an exception of an unknown type";
    }
    std::fflush(nullptr);
    // Runs in the child. HasFailure includes the failures added above for exceptions. The hook
    // itself always reports success, and the verdict travels through the exit code.
    application.exit(::testing::Test::HasFailure() ? 1 : 0);
    return {};
  };
}

ShellChildEnd runTestInShell(std::function<shell::AppContext()> makeContext,
                             std::function<void(shell::Application&)> test, std::chrono::seconds timeout) {
  ShellChildRequest request;
  request.makeContext = std::move(makeContext);
  request.hook = hookRunningTest(std::move(test));
  // environment and workingDirectory keep their defaults, so the child inherits the parent's
  // environment and directory.
  request.timeout = timeout;
  return runShellInChild(request);
}

}  // namespace quorvin::tests
