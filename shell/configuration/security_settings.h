#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quorvin::shell {

// A content-security policy: each directive with its sources, e.g. "script-src" → {"'self'"}.
using ContentSecurityPolicy = std::map<std::string, std::vector<std::string>>;

// HTTP response headers by name.
using HeaderSet = std::map<std::string, std::string>;

// A capability granted to windows and pages, named by its identifier.
struct CapabilityEntry {
  std::string identifier;

  friend bool operator==(const CapabilityEntry&, const CapabilityEntry&) = default;
};

// The switch form turns the shell's additions to served policies off altogether when on; the
// list form names the directives it leaves as configured.
using AssetPolicyModificationOff = std::variant<bool, std::vector<std::string>>;

// A scheme through which pages may load local files from the allowed paths.
struct LocalFileScheme {
  bool enabled = false;
  std::vector<std::filesystem::path> allowedPaths;

  friend bool operator==(const LocalFileScheme&, const LocalFileScheme&) = default;
};

// Pages talk to the shell directly.
struct PlainPages {
  friend bool operator==(const PlainPages&, const PlainPages&) = default;
};
// An isolation page, served from this directory, stands between the pages and the shell.
struct IsolatedPages {
  std::filesystem::path isolationDirectory;

  friend bool operator==(const IsolatedPages&, const IsolatedPages&) = default;
};
using PageIsolation = std::variant<PlainPages, IsolatedPages>;

struct SecuritySettings {
  std::optional<ContentSecurityPolicy> contentSecurityPolicy;
  std::optional<ContentSecurityPolicy> developmentContentSecurityPolicy;
  // Added to every asset the shell serves.
  std::optional<HeaderSet> extraResponseHeaders;
  std::vector<CapabilityEntry> capabilities;
  AssetPolicyModificationOff assetPolicyModificationOff = false;
  LocalFileScheme localFileScheme;
  PageIsolation pageIsolation = PlainPages{};
  // The shell adds a script that freezes Object.prototype before any page script runs.
  bool freezePrototype = false;

  friend bool operator==(const SecuritySettings&, const SecuritySettings&) = default;
};

}  // namespace quorvin::shell
