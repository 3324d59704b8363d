/*
 * Turns the configured policy into one header line, writing each directive with its sources and
 * then adding the page's script or style hashes to the directives that may still be changed.
 */
#include "shell/serving/content_security_policy.h"

#include <algorithm>
#include <string_view>
#include <variant>

namespace quorvin::shell {
namespace {

// The setting is either one flag, where true leaves every directive untouched, or a list of the
// directives left untouched. With the list {"style-src"}, "script-src" may take hashes and
// "style-src" may not.
bool mayModify(const AssetPolicyModificationOff& modificationOff, std::string_view directive) {
  if (const auto* allOff = std::get_if<bool>(&modificationOff)) return !*allOff;
  const auto& untouched = std::get<std::vector<std::string>>(modificationOff);
  return std::ranges::find(untouched, directive) == untouched.end();
}

// Any kind other than script is sent to "style-src".
std::string_view directiveFor(SourceHashKind kind) {
  return kind == SourceHashKind::script ? "script-src" : "style-src";
}

}  // namespace

std::string policyHeaderValue(const ContentSecurityPolicy& policy, const AssetPolicyModificationOff& modificationOff,
                              std::span<const SourceHash> pageHashes) {
  std::string value;
  for (const auto& [directive, sources] : policy) {
    if (!value.empty()) value += "; ";
    value += directive;
    for (const auto& source : sources) {
      value += ' ';
      value += source;
    }
    // The directive's own sources are already written by this point, so an untouched directive
    // still appears in full; only the page's hashes are held back.
    if (!mayModify(modificationOff, directive)) continue;
    for (const auto& hash : pageHashes) {
      if (directiveFor(hash.kind) != directive) continue;
      value += ' ';
      value += hash.text;
    }
  }
  return value;
}

}  // namespace quorvin::shell
