#include "shell/access/wildcard_match.h"

namespace quorvin::shell {
namespace {

// The start of the character after the one at `position`: UTF-8 continuation bytes belong to
// the character before them, so "?" never splits one.
std::size_t nextCharacter(std::string_view text, std::size_t position) noexcept {
  ++position;
  while (position < text.size() && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80) ++position;
  return position;
}

}  // namespace

bool matchesWildcard(std::string_view pattern, std::string_view text) noexcept {
  constexpr auto none = std::string_view::npos;
  std::size_t p = 0;
  std::size_t t = 0;
  // Where the last "*" stood, and where in the text its run currently ends: on a mismatch the run
  // grows by one character and matching resumes after the star. Earlier stars never need to be
  // revisited, which keeps this linear in space and quadratic at worst in time.
  std::size_t star = none;
  std::size_t starRunEnd = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starRunEnd = t;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      t = nextCharacter(text, t);
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != none) {
      p = star + 1;
      starRunEnd = nextCharacter(text, starRunEnd);
      t = starRunEnd;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace quorvin::shell
