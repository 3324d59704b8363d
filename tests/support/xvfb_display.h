#pragma once

#include <string>

namespace quorvin::tests {

// An X server of this test process's own, on a display number the server picks itself, so that
// tests running side by side never share one. Sets DISPLAY for the programs the test starts.
class XvfbDisplay {
 public:
  XvfbDisplay();
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;
  ~XvfbDisplay();

  // E.g. ":57".
  const std::string& name() const { return name_; }

 private:
  int serverPid_ = -1;
  // A child forked from the test process that exits normally destroys its copy of this object;
  // only the process that started the server ends it.
  int ownerPid_ = -1;
  std::string name_;
};

}  // namespace quorvin::tests
