/*
 * Serves page texts that a test supplies as asset bytes, looked up by key through a transparent
 * comparator so `std::string_view` keys need no copied string. It also counts `onStartup` calls
 * and records whether a window named "main" existed at that moment. It offers no embedded entries
 * and no script hashes.
 */
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/application.h"
#include "shell/asset_provider.h"

namespace quorvin::tests {

// Assets given as plain texts by key, for pages a test makes up. Notes its start-up notifications.
class TextAssets final : public shell::AssetProvider {
 public:
  using Texts = std::map<std::string, std::string, std::less<>>;

  explicit TextAssets(Texts texts) : texts_(std::move(texts)) {}

  void onStartup(shell::Application& application) override {
    ++startupNotifications;
    mainWindowAtStartup = application.hasWindow("main");
  }
  // Copies the stored text's bytes into a new vector on each call; an unknown key gives
  // `std::nullopt`, not an empty vector.
  std::optional<std::vector<std::byte>> get(std::string_view key) const override {
    const auto found = texts_.find(key);
    if (found == texts_.end()) return std::nullopt;
    const auto bytes = std::as_bytes(std::span(found->second));
    return std::vector<std::byte>(bytes.begin(), bytes.end());
  }
  std::span<const shell::AssetEntry> entries() const override { return {}; }
  std::vector<shell::SourceHash> scriptHashes(std::string_view) const override { return {}; }

  // Public so a test can read these after start-up; both keep their initial values until
  // `onStartup` runs.
  int startupNotifications = 0;
  bool mainWindowAtStartup = false;

 private:
  Texts texts_;
};

}  // namespace quorvin::tests
