#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvin::shell {

class Application;

enum class SourceHashKind { script, style };

// A hash source as written in a content-security policy, e.g. 'sha256-...'.
struct SourceHash {
  SourceHashKind kind;
  std::string_view text;
};

// One stored asset: its key and its stored (compressed) bytes.
struct AssetEntry {
  std::string_view key;
  std::span<const std::byte> stored;
};

// Where the shell gets the files it serves to its web views.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;

  // Called once when the event loop is ready, after the configured windows exist.
  virtual void onStartup(Application& application) = 0;
  // The decoded bytes of the asset with exactly this key, or nothing.
  virtual std::optional<std::vector<std::byte>> get(std::string_view key) const = 0;
  // Every stored asset once, as references into constant data.
  virtual std::span<const AssetEntry> entries() const = 0;
  // The hash sources that apply to the HTML page with this key.
  virtual std::vector<SourceHash> scriptHashes(std::string_view htmlKey) const = 0;
};

}  // namespace quorvin::shell
