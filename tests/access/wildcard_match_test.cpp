#include "shell/access/wildcard_match.h"

#include <gtest/gtest.h>

namespace quorvin::shell {
namespace {

TEST(WildcardMatch, MatchesStarsAndQuestionMarks) {
  struct Case {
    std::string_view pattern;
    std::string_view text;
    bool matches;
  };
  const Case cases[] = {
      {"", "", true},
      {"", "a", false},
      {"*", "", true},
      {"*", "main", true},
      {"**", "x", true},
      {"main", "main", true},
      {"main", "mainx", false},
      {"main", "Main", false},
      {"main*", "main-2", true},
      {"*-2", "main-2", true},
      {"*-2", "main-3", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"*ab", "aab", true},  // the star's run must grow past a false start
      {"*aab", "aaab", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"a?c", "abbc", false},
      {"?", "\xc3\xa9", true},  // one character, two bytes
      {"??", "\xc3\xa9", false},
      {"*\xc3\xa9", "caf\xc3\xa9", true},
      {"https://*.example.org/*", "https://app.example.org/page", true},
      {"https://*.example.org/*", "https://example.org/page", false},
      // A star runs across "/" as well; an address pattern has to be written with that in mind.
      {"https://*.example.org/*", "https://evil.test/?https://a.example.org/", true},
      {"https://app.example.org/*", "https://app.example.org.evil.test/", false},
      {std::string_view("a\0b", 3), std::string_view("a\0b", 3), true},
  };
  for (const auto& c : cases) EXPECT_EQ(matchesWildcard(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

TEST(WildcardMatch, ManyStarsStayFast) {
  const std::string pattern = std::string(200, '*') + "b";
  const std::string text(20000, 'a');
  EXPECT_FALSE(matchesWildcard(pattern, text));
}

}  // namespace
}  // namespace quorvin::shell
