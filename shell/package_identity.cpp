/*
 * Parses a semantic version text into a SemanticVersion by consuming it from the front. takeNumber
 * reads major, minor and patch; takeIdentifiers reads the optional pre-release after '-' and the
 * build metadata after '+'. parse checks the separators between these parts. Every error throws
 * std::invalid_argument through invalid, quoting the whole text.
 */
#include "shell/package_identity.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace quorvin::shell {
namespace {

[[noreturn]] void invalid(std::string_view text, const char* why) {
  throw std::invalid_argument("invalid semantic version \"" + std::string(text) + "\": " + why);
}

bool isIdentifierCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

std::uint64_t takeNumber(std::string_view& rest, std::string_view text) {
  std::uint64_t value = 0;
  // from_chars accepts no sign or leading space, so "-1" or " 1" fails here as not a number.
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (error == std::errc::result_out_of_range) invalid(text, "number too large");
  if (error != std::errc() || end == rest.data()) invalid(text, "expected a number");
  // A number of more than one digit may not start with 0: "01" is refused, while "0" is accepted.
  if (*rest.data() == '0' && end - rest.data() > 1) invalid(text, "leading zero");
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return value;
}

// Dot-separated non-empty identifiers; numeric ones in the pre-release have no leading zero.
std::string takeIdentifiers(std::string_view& rest, std::string_view text, bool numericMayHaveLeadingZero) {
  // Stops at the first '+', so a pre-release ends where the build metadata begins; for the
  // metadata itself, parse has already refused a second '+'.
  const auto end = rest.find('+');
  const auto part = rest.substr(0, end);
  std::size_t start = 0;
  for (;;) {
    const auto dot = part.find('.', start);
    // For "alpha.1" this yields "alpha" and then "1"; a leading, trailing or doubled dot yields an
    // empty identifier and is refused.
    const auto identifier = part.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (identifier.empty()) invalid(text, "empty identifier");
    bool numeric = true;
    for (const char c : identifier) {
      if (!isIdentifierCharacter(c)) invalid(text, "invalid character");
      numeric = numeric && c >= '0' && c <= '9';
    }
    // Only all-digit identifiers are checked, so "0a" passes and "01" fails in a pre-release;
    // build metadata allows both.
    if (numeric && !numericMayHaveLeadingZero && identifier.size() > 1 && identifier[0] == '0')
      invalid(text, "leading zero");
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  rest.remove_prefix(part.size());
  return std::string(part);
}

}  // namespace

SemanticVersion SemanticVersion::parse(std::string_view text) {
  std::string_view rest = text;
  SemanticVersion version;
  version.major = takeNumber(rest, text);
  if (!rest.starts_with('.')) invalid(text, "expected '.'");
  rest.remove_prefix(1);
  version.minor = takeNumber(rest, text);
  if (!rest.starts_with('.')) invalid(text, "expected '.'");
  rest.remove_prefix(1);
  version.patch = takeNumber(rest, text);
  if (rest.starts_with('-')) {
    rest.remove_prefix(1);
    version.preRelease = takeIdentifiers(rest, text, false);
  }
  if (rest.starts_with('+')) {
    rest.remove_prefix(1);
    if (rest.find('+') != std::string_view::npos) invalid(text, "invalid character");
    version.buildMetadata = takeIdentifiers(rest, text, true);
  }
  // Catches trailing text that no separator began, such as "1.2.3x".
  if (!rest.empty()) invalid(text, "unexpected text after the version");
  return version;
}

}  // namespace quorvin::shell
