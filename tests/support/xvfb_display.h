#pragma once

#include <string>

namespace quorvin::tests {

// Whether a new X server becomes the display of the programs the test starts.
enum class DisplayVariable { set, leftAsItIs };

// An X server of this test process's own, on a display number the server picks itself, so that
// tests running side by side never share one. By default sets DISPLAY for the programs the test
// starts.
class XvfbDisplay {
 public:
  explicit XvfbDisplay(DisplayVariable variable = DisplayVariable::set);
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay();

  // E.g. ":57".
  const std::string& name() const { return name_; }

  // Kills the server at once, as a crash would, and waits until it is gone.
  void kill();

 private:
  int serverPid_ = -1;
  // A child forked from the test process that exits normally destroys its copy of this object;
  // only the process that started the server ends it.
  int ownerPid_ = -1;
  std::string name_;
};

}  // namespace quorvin::tests
