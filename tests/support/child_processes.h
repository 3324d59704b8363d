#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvin::tests {

// The web engine's process names as the kernel keeps them: cut to 15 bytes.
inline constexpr std::string_view webProcessName = "WebKitWebProces";
inline constexpr std::string_view networkProcessName = "WebKitNetworkPr";

// The processes whose parent is `parent` and whose name is `name`, from /proc.
std::vector<pid_t> childProcessesNamed(pid_t parent, std::string_view name);

// Whether the process has ended: it is gone, or only its exit status is left.
bool hasEnded(pid_t process);

// How many threads the process runs; 0 when it is gone.
std::size_t threadCount(pid_t process);

}  // namespace quorvin::tests
