/*
 * Builds the shell's permission catalogue from the command-group constants. First comes a "core"
 * manifest that holds only a default set listing the root's members. Then each built-in group gets
 * a manifest whose default set lists "allow-" identifiers for its default commands, plus one
 * "allow-" and one "deny-" permission per command. permissionIdentifier turns underscores into
 * hyphens in the identifiers, but the command names in the allowed and denied lists stay
 * unchanged.
 */
#include "context/permission_catalogue.h"

#include <algorithm>
#include <string_view>

#include "context/builtin_command_groups.h"

namespace quorvin::context {
namespace {

// A permission identifier writes the command name with "-" for every "_".
std::string permissionIdentifier(std::string_view prefix, std::string_view command) {
  std::string identifier(prefix);
  identifier.append(command);
  // Only the command part is rewritten, starting after the prefix: "allow-" with "toolkit_version"
  // gives "allow-toolkit-version".
  std::ranges::replace(identifier.begin() + static_cast<std::ptrdiff_t>(prefix.size()), identifier.end(), '_', '-');
  return identifier;
}

shell::PermissionSetEntry defaultSet(std::vector<std::string> members) {
  return shell::PermissionSetEntry{.identifier = "default", .description = {}, .members = std::move(members)};
}

shell::PermissionManifest manifestWithDefaultSet(std::vector<std::string> members) {
  shell::PermissionManifest manifest;
  manifest.defaultSet = defaultSet(std::move(members));
  return manifest;
}

shell::PermissionEntry entryFor(std::string identifier, std::vector<std::string> allowed,
                                std::vector<std::string> denied) {
  shell::PermissionEntry entry;
  entry.identifier = std::move(identifier);
  entry.allowedCommandNames = std::move(allowed);
  entry.deniedCommandNames = std::move(denied);
  return entry;
}

shell::PermissionManifest groupManifest(const BuiltinCommandGroup& group) {
  std::vector<std::string> members;
  members.reserve(group.defaultCommands.size());
  for (const auto command : group.defaultCommands) members.push_back(permissionIdentifier("allow-", command));

  shell::PermissionManifest manifest = manifestWithDefaultSet(std::move(members));
  for (const auto command : group.commands) {
    auto identifier = permissionIdentifier("allow-", command);
    // identifier is copied into the entry here because the next line moves it into
    // insertPermission as the map key.
    auto entry = entryFor(identifier, {std::string(command)}, {});
    shell::insertPermission(manifest, std::move(identifier), std::move(entry));
  }
  for (const auto command : group.commands) {
    auto identifier = permissionIdentifier("deny-", command);
    auto entry = entryFor(identifier, {}, {std::string(command)});
    shell::insertPermission(manifest, std::move(identifier), std::move(entry));
  }
  return manifest;
}

}  // namespace

shell::PermissionCatalogue buildPermissionCatalogue() {
  shell::PermissionCatalogue catalogue;

  const auto roots = rootDefaultSetMembers();
  // The root manifest has a default set only, and its members are copied as given, without an
  // "allow-" prefix.
  shell::insertManifest(catalogue, "core",
                        manifestWithDefaultSet(std::vector<std::string>(roots.begin(), roots.end())));

  for (const auto& group : builtinCommandGroups())
    shell::insertManifest(catalogue, std::string(group.key), groupManifest(group));
  return catalogue;
}

}  // namespace quorvin::context
