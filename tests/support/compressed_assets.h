#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "context/asset_table.h"
#include "shell/asset_provider.h"

namespace quorvin::tests {

struct PageFile {
  std::string key;  // e.g. "/index.html"
  std::string bytes;
};

// Test pages compressed when the test starts, so that the shell serves them through an
// `AssetTable` exactly as it serves the program's own page. The table refers into this object,
// which must outlive it.
class CompressedAssets {
 public:
  // Throws std::runtime_error when the encoder fails.
  explicit CompressedAssets(std::vector<PageFile> files);
  CompressedAssets(const CompressedAssets&) = delete;
  CompressedAssets& operator=(const CompressedAssets&) = delete;

  context::AssetTable table() const noexcept { return context::AssetTable(entries_, {}); }
  const std::vector<PageFile>& files() const noexcept { return files_; }

 private:
  std::vector<PageFile> files_;
  std::vector<std::vector<std::byte>> streams_;
  std::vector<shell::AssetEntry> entries_;
};

}  // namespace quorvin::tests
