/*
 * Reads process facts from /proc: the parent of each process, to list a process and its
 * descendants breadth first; the figures of smaps_rollup; and the page frames that a set of
 * processes maps, each counted once through pagemap. proportionalSetSizeKiB just reuses
 * memoryShare.
 */
#include "bench/common/process_tree.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unordered_set>

namespace quorvin::bench {
namespace {

std::optional<pid_t> parentOf(const std::filesystem::path& processDirectory) {
  std::ifstream stat(processDirectory / "stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The command name in parentheses may hold spaces and parentheses itself.
  const auto nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  // After the name come the state letter and the parent pid, e.g. ") S 1" gives state 'S' and
  // parent 1.
  std::istringstream fields(line.substr(nameEnd + 1));
  char state = 0;
  pid_t parent = 0;
  if (!(fields >> state >> parent)) return std::nullopt;
  return parent;
}

}  // namespace

std::vector<pid_t> processTree(pid_t root) {
  std::multimap<pid_t, pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const auto name = entry.path().filename().string();
    // Only all-digit entries are processes; a process that ends between listing and reading yields
    // no parent and is left out.
    if (name.empty() || !std::ranges::all_of(name, [](unsigned char c) { return std::isdigit(c); })) continue;
    if (auto parent = parentOf(entry.path())) children.emplace(*parent, std::stoi(name));
  }
  // The vector is also the breadth-first queue: `next` walks it while children are appended behind
  // it, so the root always comes first, even when it no longer exists.
  std::vector<pid_t> tree{root};
  for (std::size_t next = 0; next < tree.size(); ++next) {
    auto [first, last] = children.equal_range(tree[next]);
    for (auto it = first; it != last; ++it) tree.push_back(it->second);
  }
  return tree;
}

std::optional<MemoryShare> memoryShare(pid_t process) {
  std::ifstream rollup("/proc/" + std::to_string(process) + "/smaps_rollup");
  if (!rollup) return std::nullopt;
  // The first line names the rolled-up range; the fields follow as "Pss:   1234 kB".
  MemoryShare share;
  bool found = false;
  std::string line;
  while (std::getline(rollup, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string_view key(line.data(), colon);
    long value = 0;
    std::istringstream fields(line.substr(colon + 1));
    if (!(fields >> value)) continue;
    // Pss sets the proportional figure; the two private lines are summed. Without a Pss line the
    // result is nothing, even if private lines were read.
    if (key == "Pss") {
      share.proportionalKiB = value;
      found = true;
    } else if (key == "Private_Clean" || key == "Private_Dirty") {
      share.privateKiB += value;
    }
  }
  if (!found) return std::nullopt;
  return share;
}

std::optional<long> uniqueResidentKiB(const std::vector<pid_t>& processes) {
  // In a pagemap entry, bit 63 marks a present page and bits 0 to 54 hold its frame number; the
  // frame reads as 0 when the caller may not see frames, so those entries are skipped.
  constexpr std::uint64_t present = 1ull << 63;
  constexpr std::uint64_t frameMask = (1ull << 55) - 1;
  const long pageSize = sysconf(_SC_PAGESIZE);
  std::unordered_set<std::uint64_t> frames;
  for (pid_t process : processes) {
    const std::string directory = "/proc/" + std::to_string(process);
    std::ifstream maps(directory + "/maps");
    const int pagemap = open((directory + "/pagemap").c_str(), O_RDONLY | O_CLOEXEC);
    // A process whose pagemap cannot be opened adds nothing.
    if (pagemap < 0) continue;
    std::string line;
    std::vector<std::uint64_t> entries;
    while (std::getline(maps, line)) {
      std::uint64_t start = 0, end = 0;
      if (std::sscanf(line.c_str(), "%lx-%lx", &start, &end) != 2 || end <= start) continue;
      // One 8-byte entry per page: a 16 KiB range with 4 KiB pages needs 4 entries, read from
      // offset start / pageSize × 8.
      entries.resize((end - start) / pageSize);
      const auto bytes = static_cast<ssize_t>(entries.size() * sizeof(std::uint64_t));
      // The vsyscall page and guard ranges cannot be read; they hold nothing of the process.
      if (pread(pagemap, entries.data(), bytes, static_cast<off_t>(start / pageSize * sizeof(std::uint64_t))) != bytes)
        continue;
      for (const auto entry : entries)
        if ((entry & present) && (entry & frameMask)) frames.insert(entry & frameMask);
    }
    close(pagemap);
  }
  // No frame at all, as for a caller without the right, gives nothing rather than 0.
  if (frames.empty()) return std::nullopt;
  // E.g. 1000 distinct frames of 4096 bytes give 4000 KiB.
  return static_cast<long>(frames.size()) * (pageSize / 1024);
}

std::optional<long> proportionalSetSizeKiB(pid_t process) {
  if (auto share = memoryShare(process)) return share->proportionalKiB;
  return std::nullopt;
}

}  // namespace quorvin::bench
