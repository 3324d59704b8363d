#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "shell/runtime/failure_report.h"

namespace quorvin::shell {

struct ThreadRequest {
  std::string name;
  std::size_t stackSize;
};

// An error reported by the operating system: its code and the system's text for it.
struct SystemError {
  int code;
  std::string text;

  static SystemError fromCode(int code);
  std::string describe() const;  // "<text> (os error <code>)"
};

// The body left with an exception; its report has already been written to standard error.
struct ThreadFailure {
  std::string threadName;
};

namespace detail {

template <class Result>
struct ThreadState {
  std::string name;
  std::optional<Result> result;
};

template <class Body, class Result>
struct ThreadStart {
  Body body;
  std::shared_ptr<ThreadState<Result>> state;
};

void nameOsThread(const std::string& name) noexcept;

template <class Body, class Result>
void* threadMain(void* argument) {
  std::unique_ptr<ThreadStart<Body, Result>> start(static_cast<ThreadStart<Body, Result>*>(argument));
  setCurrentThreadName(start->state->name);
  nameOsThread(start->state->name);
  try {
    start->state->result.emplace(std::move(start->body)());
  } catch (...) {
    reportFailure(std::current_exception());
  }
  return nullptr;
}

}  // namespace detail

// A running thread; join waits for its end. Destroying an unjoined handle detaches the thread.
template <class Result>
class JoinHandle {
 public:
  JoinHandle(pthread_t thread, std::shared_ptr<detail::ThreadState<Result>> state)
      : thread_(thread), state_(std::move(state)) {}
  JoinHandle(JoinHandle&& other) noexcept : thread_(other.thread_), state_(std::exchange(other.state_, nullptr)) {}
  JoinHandle& operator=(JoinHandle&&) = delete;
  JoinHandle(const JoinHandle&) = delete;
  ~JoinHandle() {
    if (state_) pthread_detach(thread_);
  }

  std::expected<Result, ThreadFailure> join() && {
    pthread_join(thread_, nullptr);
    auto state = std::exchange(state_, nullptr);
    if (!state->result) return std::unexpected(ThreadFailure{state->name});
    return std::move(*state->result);
  }

 private:
  pthread_t thread_;
  std::shared_ptr<detail::ThreadState<Result>> state_;
};

// Starts a thread with the request's name and stack reservation and runs body on it, moved in.
// On failure the body is released and the system's error is returned.
template <class Body, class Result = std::invoke_result_t<Body>>
std::expected<JoinHandle<Result>, SystemError> spawn(ThreadRequest request, Body body) {
  auto state = std::make_shared<detail::ThreadState<Result>>();
  state->name = std::move(request.name);

  pthread_attr_t attributes;
  if (const int error = pthread_attr_init(&attributes)) return std::unexpected(SystemError::fromCode(error));
  struct DestroyAttributes {
    void operator()(pthread_attr_t* a) const noexcept { pthread_attr_destroy(a); }
  };
  const std::unique_ptr<pthread_attr_t, DestroyAttributes> attributesOwner(&attributes);
  if (const int error = pthread_attr_setstacksize(&attributes, request.stackSize))
    return std::unexpected(SystemError::fromCode(error));

  auto start = std::make_unique<detail::ThreadStart<Body, Result>>(std::move(body), state);
  pthread_t thread;
  if (const int error = pthread_create(&thread, &attributes, &detail::threadMain<Body, Result>, start.get()))
    return std::unexpected(SystemError::fromCode(error));
  start.release();  // the thread owns it now
  return JoinHandle<Result>(thread, std::move(state));
}

}  // namespace quorvin::shell
