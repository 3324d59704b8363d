// Each start-up failure, seen from outside a real process: its standard error and how it ended.

#include <glib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "tests/support/process_run.h"

namespace quorvin::tests {
namespace {

// Runs the startup probe with one mode argument and returns how it ended. The mode picks which
// start-up step the probe replaces.
ProcessOutcome runProbe(const char* mode) {
  ProcessRequest request;
  request.arguments = {QUORVIN_STARTUP_PROBE, mode};
  return runProcess(request);
}

// Whether the whole of `text` matches `pattern`.
bool matchesWhole(const std::string& text, const std::string& pattern) {
  // The \A and \z anchors, around a non-capturing group, make the whole text match, even when the
  // pattern holds an alternation. Unlike $, \z fails on any text after the final newline.
  return g_regex_match_simple(("\\A(?:" + pattern + ")\\z").c_str(), text.c_str(), G_REGEX_DEFAULT,
                              G_REGEX_MATCH_DEFAULT);
}

// Records a test failure when the process was ended by a signal rather than exiting. It then gives
// -1, so the caller's comparison of the code fails too.
int exitCode(const ProcessOutcome& outcome) {
  EXPECT_TRUE(outcome.exitCode) << "ended by a signal: " << outcome.standardError;
  return outcome.exitCode.value_or(-1);
}

// The probe lowers the address-space limit so that the worker's stack cannot be mapped. The report
// is the main thread's failure line followed by the system's error text.
TEST(StartupFailure, AWorkerThatCannotBeCreatedEndsWith101AndTheSystemError) {
  const auto outcome = runProbe("spawn-failure");
  EXPECT_EQ(exitCode(outcome), 101);
  EXPECT_TRUE(matchesWhole(outcome.standardError,
                           "thread 'main' failed at src/lib\\.cpp:[0-9]+:\n"
                           "unable to create thread with 8MiB stack: "
                           "Resource temporarily unavailable \\(os error 11\\)\n"))
      << outcome.standardError;
}

// The report names the worker thread that ran construction and gives the probe's FatalError text,
// followed by the fixed line.
TEST(StartupFailure, AFailedConstructionReportsTheWorkerThenTheFixedLine) {
  const auto outcome = runProbe("construction-failure");
  EXPECT_EQ(exitCode(outcome), 101);
  EXPECT_TRUE(matchesWhole(outcome.standardError,
                           "thread 'generated application context construction' failed at "
                           "tests/startup/startup_probe\\.cpp:[0-9]+:\n"
                           "the catalogue cannot be built\n"
                           "the generated application context failed during its creation\n"))
      << outcome.standardError;
}

TEST(StartupFailure, AShellRunErrorEndsWith101AndItsDescription) {
  const auto outcome = runProbe("shell-failure");
  EXPECT_EQ(exitCode(outcome), 101);
  EXPECT_TRUE(matchesWhole(outcome.standardError,
                           "thread 'main' failed at src/lib\\.cpp:[0-9]+:\n"
                           "an error occurred while running the application: "
                           "the display went away\n"))
      << outcome.standardError;
}

// The probe asks a vector for 1 << 60 bytes, which is this number. The process must abort there,
// and the line saying construction failed must not appear.
TEST(StartupFailure, ExhaustedMemoryAbortsWithTheRequestedSize) {
  const auto outcome = runProbe("allocation-failure");
  ASSERT_TRUE(outcome.terminatingSignal) << outcome.describe();
  EXPECT_EQ(*outcome.terminatingSignal, SIGABRT);
  EXPECT_NE(outcome.standardError.find("memory allocation of 1152921504606846976 bytes failed\n"), std::string::npos)
      << outcome.standardError;
  EXPECT_EQ(outcome.standardError.find("failed during its creation"), std::string::npos) << outcome.standardError;
}

// 8388608 bytes is 8 MiB, as measured from inside the worker. The second line shows that the
// context made by the real builder reached the replaced shell step, and standard error must stay
// empty.
TEST(Startup, TheWorkerHasAnEightMebibyteStackAndTheContextReachesTheShell) {
  const auto outcome = runProbe("stack-size");
  EXPECT_EQ(exitCode(outcome), 0) << outcome.standardError;
  EXPECT_EQ(outcome.standardOutput, "worker stack: 8388608 bytes\nshell got the context of Quorvin with 4 assets\n");
  EXPECT_EQ(outcome.standardError, "");
}

}  // namespace
}  // namespace quorvin::tests
