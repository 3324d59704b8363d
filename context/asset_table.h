#pragma once

#include <span>
#include <string_view>

#include "shell/asset_provider.h"

namespace quorvin::context {

using ScriptHashList = std::span<const shell::SourceHash>;

// Hash sources that apply to one HTML page only.
struct PageHashes {
  std::string_view key;
  ScriptHashList hashes;
};

// The page files, each a Brotli stream in constant data, looked up by exact key. The table owns
// no memory: it only refers to constant data, so moving it copies references.
class AssetTable final : public shell::AssetProvider {
 public:
  AssetTable(std::span<const shell::AssetEntry> assetMap, ScriptHashList globalHashes,
             std::span<const PageHashes> pageHashes = {}) noexcept
      : assetMap_(assetMap), globalHashes_(globalHashes), pageHashes_(pageHashes) {}

  // The table of the page files built into this program.
  static AssetTable embedded() noexcept;

  void onStartup(shell::Application&) override {}
  std::optional<std::vector<std::byte>> get(std::string_view key) const override;
  std::span<const shell::AssetEntry> entries() const override { return assetMap_; }
  std::vector<shell::SourceHash> scriptHashes(std::string_view htmlKey) const override;

 private:
  std::span<const shell::AssetEntry> assetMap_;
  ScriptHashList globalHashes_;
  std::span<const PageHashes> pageHashes_;
};

}  // namespace quorvin::context
