#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

#include "shell/asset_provider.h"

namespace quorvin::tests {

// Serves from another provider and counts the look-ups: every request that reaches the shell's
// scheme asks at least once, so a request that leaves the count unchanged never got there.
class RecordingAssets final : public shell::AssetProvider {
 public:
  explicit RecordingAssets(std::unique_ptr<shell::AssetProvider> inner) : inner_(std::move(inner)) {}

  void onStartup(shell::Application& application) override { inner_->onStartup(application); }
  std::optional<std::vector<std::byte>> get(std::string_view key) const override {
    lookups_.fetch_add(1, std::memory_order_relaxed);
    return inner_->get(key);
  }
  std::span<const shell::AssetEntry> entries() const override { return inner_->entries(); }
  std::vector<shell::SourceHash> scriptHashes(std::string_view htmlKey) const override {
    return inner_->scriptHashes(htmlKey);
  }

  std::size_t lookups() const noexcept { return lookups_.load(std::memory_order_relaxed); }

 private:
  std::unique_ptr<shell::AssetProvider> inner_;
  mutable std::atomic<std::size_t> lookups_{0};
};

}  // namespace quorvin::tests
