/*
 * Checks SemanticVersion::parse in both directions. Accepted text gives major, minor, patch,
 * pre-release and build parts. Any other text throws std::invalid_argument whose message starts
 * with "invalid semantic version".
 */
#include <gtest/gtest.h>

#include "shell/package_identity.h"

namespace quorvin::shell {
namespace {

TEST(SemanticVersion, ParsesValidVersions) {
  const struct {
    std::string_view text;
    SemanticVersion version;
  } cases[] = {
      {"1.0.0", {1, 0, 0, "", ""}},
      {"0.0.0", {0, 0, 0, "", ""}},
      {"10.20.30", {10, 20, 30, "", ""}},
      {"1.2.3-alpha.1", {1, 2, 3, "alpha.1", ""}},
      {"1.2.3-0.a-b", {1, 2, 3, "0.a-b", ""}},
      {"1.2.3+build.007", {1, 2, 3, "", "build.007"}},
      {"1.2.3-rc.1+exp.sha.5114f85", {1, 2, 3, "rc.1", "exp.sha.5114f85"}},
      {"18446744073709551615.0.0", {18446744073709551615u, 0, 0, "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(SemanticVersion::parse(c.text), c.version) << c.text;
}

// Refused inputs include missing or extra parts, and leading zeros in numeric parts, including the
// pre-release "01". Also refused are empty identifiers, characters other than letters, digits and
// hyphens, spaces, a sign, and a major of 2^64, one past the largest accepted value.
TEST(SemanticVersion, RejectsInvalidVersions) {
  for (std::string_view text :
       {"", "1", "1.0", "1.0.0.0", "01.0.0", "1.00.0", "v1.0.0", "1.0.0-", "1.0.0+", "1.0.0-01", "1.0.0-a..b",
        "1.0.0-a_b", "1.0.0+a+b", " 1.0.0", "1.0.0 ", "-1.0.0", "18446744073709551616.0.0", "1.0.x"}) {
    try {
      SemanticVersion::parse(text);
      ADD_FAILURE() << "accepted: \"" << text << "\"";
    } catch (const std::invalid_argument& error) {
      EXPECT_TRUE(std::string_view(error.what()).starts_with("invalid semantic version")) << error.what();
    }
  }
}

}  // namespace
}  // namespace quorvin::shell
