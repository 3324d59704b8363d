#pragma once

#include <expected>
#include <functional>

#include "shell/error.h"

namespace quorvin::shell {

class Application;

// Runs once on the main thread when the event loop is ready, after the configured windows exist.
using StartupHook = std::function<std::expected<void, Error>(Application&)>;

// The application's settings before it runs. Created with the shell's defaults.
class Builder {
 public:
  Builder();
  Builder(Builder&&) noexcept = default;
  Builder& operator=(Builder&&) noexcept = default;
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;

  // Replaces the start-up hook; the previous one is released.
  Builder& setStartupHook(StartupHook hook);

  StartupHook takeStartupHook() && { return std::move(startupHook_); }

 private:
  StartupHook startupHook_;
};

}  // namespace quorvin::shell
