#include "shell/runtime/thread.h"

#include <cstring>

namespace quorvin::shell {

SystemError SystemError::fromCode(int code) {
  char buffer[256];
  // The GNU strerror_r may return a static text instead of filling the buffer.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return {code, text};
}

std::string SystemError::describe() const { return text + " (os error " + std::to_string(code) + ")"; }

namespace detail {

void nameOsThread(const std::string& name) noexcept {
  // The system keeps at most 15 bytes of a thread's name.
  pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

}  // namespace detail
}  // namespace quorvin::shell
