#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "shell/app_context.h"
#include "shell/application.h"

namespace quorvin::tests {

// Runs the shell in a child process of its own, as the program runs it: `makeContext` builds the
// context in the child, `shell::run` takes it over, and `test` runs as the start-up hook, on the
// main thread, with the window already there. The child ends with 0 when `test` returns without
// a failure of the current GoogleTest test, with 1 otherwise (an exception from `test` is reported
// as a failure). Gives "exit code 0" when all went well, otherwise a description of the end;
// a child still running after `timeout` is killed with the processes it started.
std::string runShellInChild(const std::function<shell::AppContext()>& makeContext,
                            const std::function<void(shell::Application&)>& test,
                            std::chrono::seconds timeout);

}  // namespace quorvin::tests
