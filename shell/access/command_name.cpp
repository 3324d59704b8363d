/*
 * Splits "plugin:" names into group and command views that point into the caller's text.
 */
#include "shell/access/command_name.h"

namespace quorvin::shell {

std::optional<BuiltinCommandName> splitBuiltinCommandName(std::string_view fullName) noexcept {
  if (!fullName.starts_with(builtinCommandPrefix)) return std::nullopt;
  const auto rest = fullName.substr(builtinCommandPrefix.size());
  const auto separator = rest.find(builtinGroupSeparator);
  // "plugin:window" gives group "window" and an empty command; "plugin:a/b/c" gives "a" and "b/c",
  // because only the first separator splits.
  if (separator == std::string_view::npos) return BuiltinCommandName{rest, {}};
  return BuiltinCommandName{rest.substr(0, separator), rest.substr(separator + 1)};
}

}  // namespace quorvin::shell
