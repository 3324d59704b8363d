#pragma once

#include <sys/types.h>

#include <optional>
#include <vector>

namespace quorvin::bench {

// The process and all its descendants (found through the parent field of /proc/*/stat), the
// process itself first. The web engines' helper processes are children of the program.
std::vector<pid_t> processTree(pid_t root);

// From /proc/<pid>/smaps_rollup, in KiB. The proportional set size counts each shared page in
// part; the private size leaves shared pages out, so it does not move when some other program
// happens to map the same libraries.
struct MemoryShare {
  long proportionalKiB = 0;
  long privateKiB = 0;
};
// Nothing if the process has gone.
std::optional<MemoryShare> memoryShare(pid_t process);

// The physical pages that the processes map, each counted once however many of them map it, in
// KiB: what the proportional set size summed over the processes comes to when no program outside
// them shares their pages (other programs that load the same libraries lower the proportional
// figure by a varying amount). Reads /proc/<pid>/pagemap, which shows page frames to root only;
// nothing without that right.
std::optional<long> uniqueResidentKiB(const std::vector<pid_t>& processes);

// The proportional set size alone.
std::optional<long> proportionalSetSizeKiB(pid_t process);

}  // namespace quorvin::bench
