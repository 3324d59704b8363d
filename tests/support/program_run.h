#pragma once

#include <string>
#include <vector>

namespace quorvin::tests {

// Runs a program to its end while the main context keeps running, so that the
// window goes on handling the events the program causes. Throws std::runtime_error when it cannot
// be started, fails, or takes longer than 30 s; the message carries its standard error.
void runProgram(const std::vector<std::string>& command);

}  // namespace quorvin::tests
