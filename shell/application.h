#pragma once

#include <string_view>

namespace quorvin::shell {

// The running application as the shell hands it to start-up notifications and hooks. Implemented
// by the platform backend; lives as long as the event loop.
class Application {
 public:
  virtual ~Application() = default;

  // Whether a window with the given label is open.
  virtual bool hasWindow(std::string_view label) const = 0;
  // Ends the event loop; the shell then ends the process with this exit code.
  virtual void exit(int code) = 0;
};

}  // namespace quorvin::shell
