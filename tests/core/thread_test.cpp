/*
 * Checks spawn and join. A ThreadRequest sets the thread's name and stack size, and the body's
 * result, even a move-only one, comes back through join. A thrown exception is reported on stderr
 * and joins as a failure naming the thread. A spawn the system refuses returns a SystemError and
 * destroys the body's capture.
 */
#include "shell/runtime/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <memory>
#include <stdexcept>

#include "shell/runtime/fatal_error.h"

namespace quorvin::shell {
namespace {

// Reads the calling thread's stack size through the glibc-specific pthread_getattr_np; the
// attribute object must be destroyed afterwards.
std::size_t currentStackSize() {
  pthread_attr_t attributes;
  pthread_getattr_np(pthread_self(), &attributes);
  std::size_t size = 0;
  pthread_attr_getstacksize(&attributes, &size);
  pthread_attr_destroy(&attributes);
  return size;
}

TEST(Thread, RunsTheBodyWithTheRequestedStackAndName) {
  // "stack probe" has 11 characters, under the 15-character limit on Linux thread names, so the
  // name the system reports can equal it in full.
  auto handle = spawn(ThreadRequest{"stack probe", 8 * 1024 * 1024}, [] {
    char osName[16] = {};
    pthread_getname_np(pthread_self(), osName, sizeof osName);
    return std::make_tuple(currentStackSize(), std::string(currentThreadName()), std::string(osName));
  });
  ASSERT_TRUE(handle.has_value());
  const auto result = std::move(*handle).join();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(std::get<0>(*result), 8u * 1024 * 1024);
  EXPECT_EQ(std::get<1>(*result), "stack probe");
  EXPECT_EQ(std::get<2>(*result), "stack probe");
}

TEST(Thread, MovesTheCaptureInAndTheResultOut) {
  auto value = std::make_unique<int>(41);
  // The unique_ptr is moved into the body and returned from it, so a move-only value must travel
  // both ways.
  auto handle = spawn(ThreadRequest{"mover", 1 << 20}, [value = std::move(value)]() mutable {
    ++*value;
    return std::move(value);
  });
  ASSERT_TRUE(handle.has_value());
  auto result = std::move(*handle).join();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(**result, 42);
}

TEST(Thread, AnExceptionIsReportedNamingTheThreadAndJoinsAsFailure) {
  testing::internal::CaptureStderr();
  auto handle = spawn(ThreadRequest{"doomed worker", 1 << 20}, []() -> int { throw FatalError("out of luck"); });
  ASSERT_TRUE(handle.has_value());
  const auto result = std::move(*handle).join();
  const auto report = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().threadName, "doomed worker");
  // The report names the thread and a location in this test file, followed by the exception's text
  // and a newline.
  EXPECT_NE(report.find("thread 'doomed worker' failed at tests/core/thread_test.cpp:"), std::string::npos) << report;
  EXPECT_NE(report.find("out of luck\n"), std::string::npos) << report;
}

TEST(Thread, AFailedSpawnGivesTheSystemErrorAndReleasesTheCapture) {
  auto capture = std::make_shared<int>(0);
  std::weak_ptr<int> watch = capture;
  // No system can reserve a stack this large.
  auto handle = spawn(ThreadRequest{"impossible", std::size_t{1} << 62}, [capture = std::move(capture)] { return 0; });
  ASSERT_FALSE(handle.has_value());
  EXPECT_NE(handle.error().code, 0);
  EXPECT_EQ(handle.error().describe(), handle.error().text + " (os error " + std::to_string(handle.error().code) + ")");
  EXPECT_TRUE(watch.expired());
}

TEST(SystemError, CarriesTheSystemText) {
  // EAGAIN is 11 on Linux. describe appends that number in parentheses after the system's text.
  const auto error = SystemError::fromCode(EAGAIN);
  EXPECT_EQ(error.text, "Resource temporarily unavailable");
  EXPECT_EQ(error.describe(), "Resource temporarily unavailable (os error 11)");
}

}  // namespace
}  // namespace quorvin::shell
