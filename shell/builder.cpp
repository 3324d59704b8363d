/*
 * Holds the start-up hook; a fresh builder's hook does nothing and reports success.
 */
#include "shell/builder.h"

namespace quorvin::shell {

Builder::Builder() : startupHook_([](Application&) -> std::expected<void, Error> { return {}; }) {}

Builder& Builder::setStartupHook(StartupHook hook) {
  startupHook_ = std::move(hook);
  return *this;
}

}  // namespace quorvin::shell
