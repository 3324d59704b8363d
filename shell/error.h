#pragma once

#include <string>

namespace quorvin::shell {

// A failure the shell reports to its caller, with a printable description.
struct Error {
  std::string description;
};

}  // namespace quorvin::shell
