// Each start-up failure, seen from outside a real process: its standard error and how it ended.

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <regex>
#include <string>

namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status;
};

Outcome runProbe(const char* mode) {
  const gchar* argv[] = {QUORVIN_STARTUP_PROBE, mode, nullptr};
  g_autofree gchar* out = nullptr;
  g_autofree gchar* err = nullptr;
  gint status = 0;
  g_autoptr(GError) error = nullptr;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err,
                    &status, &error))
    ADD_FAILURE() << error->message;
  return {out ? out : "", err ? err : "", status};
}

int exitCode(const Outcome& outcome) {
  EXPECT_TRUE(WIFEXITED(outcome.status)) << "ended by a signal: " << outcome.err;
  return WEXITSTATUS(outcome.status);
}

TEST(StartupFailure, AWorkerThatCannotBeCreatedEndsWith101AndTheSystemError) {
  const auto outcome = runProbe("spawn-failure");
  EXPECT_EQ(exitCode(outcome), 101);
  EXPECT_TRUE(std::regex_match(outcome.err,
                               std::regex("thread 'main' failed at src/lib\\.cpp:[0-9]+:\n"
                                          "unable to create thread with 8MiB stack: "
                                          "Resource temporarily unavailable \\(os error 11\\)\n")))
      << outcome.err;
}

TEST(StartupFailure, AFailedConstructionReportsTheWorkerThenTheFixedLine) {
  const auto outcome = runProbe("construction-failure");
  EXPECT_EQ(exitCode(outcome), 101);
  EXPECT_TRUE(std::regex_match(outcome.err,
                               std::regex("thread 'generated application context construction' failed at "
                                          "tests/startup/startup_probe\\.cpp:[0-9]+:\n"
                                          "the catalogue cannot be built\n"
                                          "the generated application context failed during its creation\n")))
      << outcome.err;
}

TEST(StartupFailure, AShellRunErrorEndsWith101AndItsDescription) {
  const auto outcome = runProbe("shell-failure");
  EXPECT_EQ(exitCode(outcome), 101);
  EXPECT_TRUE(std::regex_match(outcome.err,
                               std::regex("thread 'main' failed at src/lib\\.cpp:[0-9]+:\n"
                                          "an error occurred while running the application: "
                                          "the display went away\n")))
      << outcome.err;
}

TEST(StartupFailure, ExhaustedMemoryAbortsWithTheRequestedSize) {
  const auto outcome = runProbe("allocation-failure");
  ASSERT_TRUE(WIFSIGNALED(outcome.status)) << "exit code " << WEXITSTATUS(outcome.status) << ": " << outcome.err;
  EXPECT_EQ(WTERMSIG(outcome.status), SIGABRT);
  EXPECT_NE(outcome.err.find("memory allocation of 1152921504606846976 bytes failed\n"), std::string::npos)
      << outcome.err;
  EXPECT_EQ(outcome.err.find("failed during its creation"), std::string::npos) << outcome.err;
}

TEST(Startup, TheWorkerHasAnEightMebibyteStackAndTheContextReachesTheShell) {
  const auto outcome = runProbe("stack-size");
  EXPECT_EQ(exitCode(outcome), 0) << outcome.err;
  EXPECT_EQ(outcome.out, "worker stack: 8388608 bytes\nshell got the context of Quorvin with 4 assets\n");
  EXPECT_EQ(outcome.err, "");
}

}  // namespace
