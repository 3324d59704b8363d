#pragma once

#include <string>

namespace quorvin::shell {

// Who sent a command: the label of the window and of the page (web view) inside it.
struct CommandSource {
  std::string windowLabel;
  std::string pageLabel;
};

}  // namespace quorvin::shell
