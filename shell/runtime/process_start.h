#pragma once

namespace quorvin::shell {

// The runtime's start routine: names the calling thread "main" and runs entry on it. Returns 0
// when entry returns, and 101 when an exception leaves it, after that exception's report has
// been written to standard error.
int startProcess(void (*entry)()) noexcept;

}  // namespace quorvin::shell
