#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvin::shell {

// A semantic version: major.minor.patch[-preRelease][+buildMetadata].
struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string preRelease;
  std::string buildMetadata;

  // Throws std::invalid_argument when text is not a semantic version.
  static SemanticVersion parse(std::string_view text);

  friend bool operator==(const SemanticVersion&, const SemanticVersion&) = default;
};

struct PackageIdentity {
  std::string name;
  SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  std::string_view packageName;
};

}  // namespace quorvin::shell
