#pragma once

#include <exception>
#include <string_view>

namespace quorvin::shell {

// The name of the calling thread as the shell's thread facility knows it.
std::string_view currentThreadName() noexcept;
void setCurrentThreadName(std::string_view name) noexcept;

// Writes the report of an exception that left a thread's body to standard error:
// the thread's name, the place it was raised (for a FatalError) and its message.
void reportFailure(std::exception_ptr failure) noexcept;

// Writes text to standard error as it stands; nothing happens when no standard error is attached.
void writeToStandardError(std::string_view text) noexcept;

}  // namespace quorvin::shell
