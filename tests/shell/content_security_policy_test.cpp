/*
 * Checks policyHeaderValue, which writes a policy as a header value and appends the page's script
 * and style hashes to script-src and style-src. In the expected values, directives come out in
 * alphabetical order whatever their listed order, a hash is added only where its directive exists,
 * and a directive without sources is written by name alone.
 */
#include "shell/serving/content_security_policy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvin::shell::gtk {
namespace {

const std::vector<SourceHash> hashes = {
    {SourceHashKind::script, "'sha256-script'"},
    {SourceHashKind::style, "'sha256-style'"},
};

TEST(ContentSecurityPolicy, WritesTheDirectivesWithThePageHashes) {
  struct Case {
    std::string name;
    shell::ContentSecurityPolicy policy;
    // Takes either a bool, which turns off modification of every directive, or a list of directive
    // names, which turns it off for those alone.
    shell::AssetPolicyModificationOff modificationOff;
    std::string expected;
  };
  const Case cases[] = {
      {"hashes join their directives",
       {{"default-src", {"'self'"}}, {"script-src", {"'self'"}}, {"style-src", {"'self'", "'unsafe-inline'"}}},
       false,
       "default-src 'self'; script-src 'self' 'sha256-script'; style-src 'self' 'unsafe-inline' 'sha256-style'"},
      {"no directive is made up for a hash", {{"default-src", {"'self'"}}}, false, "default-src 'self'"},
      {"a directive without sources",
       {{"upgrade-insecure-requests", {}}, {"script-src", {}}},
       false,
       "script-src 'sha256-script'; upgrade-insecure-requests"},
      {"modification off altogether",
       {{"script-src", {"'self'"}}, {"style-src", {"'self'"}}},
       true,
       "script-src 'self'; style-src 'self'"},
      {"modification off for one directive",
       {{"script-src", {"'self'"}}, {"style-src", {"'self'"}}},
       std::vector<std::string>{"script-src"},
       "script-src 'self'; style-src 'self' 'sha256-style'"},
      {"an empty policy", {}, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(policyHeaderValue(c.policy, c.modificationOff, hashes), c.expected) << c.name;
}

}  // namespace
}  // namespace quorvin::shell::gtk
