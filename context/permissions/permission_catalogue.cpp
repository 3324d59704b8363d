/*
 * Builds a catalogue of permission manifests keyed by group. It starts with a "core" manifest
 * whose default set lists the root members. It then adds one manifest per built-in group, with a
 * default set of "allow-" identifiers and one "allow-" and one "deny-" entry per command.
 * insertManifest and insertPermission both use insert_or_assign, so a repeated key keeps the last
 * value written.
 */
#include "context/permissions/permission_catalogue.h"

#include <algorithm>
#include <string_view>

#include "context/permissions/builtin_command_groups.h"

namespace quorvin::context {
namespace {

// A permission identifier writes the command name with "-" for every "_".
std::string permissionIdentifier(std::string_view prefix, std::string_view command) {
  std::string identifier(prefix);
  identifier.append(command);
  std::ranges::replace(identifier.begin() + static_cast<std::ptrdiff_t>(prefix.size()), identifier.end(), '_', '-');
  return identifier;
}

PermissionSetEntry defaultSet(std::vector<std::string> members) {
  return PermissionSetEntry{.identifier = "default", .description = {}, .members = std::move(members)};
}

PermissionManifest manifestWithDefaultSet(std::vector<std::string> members) {
  PermissionManifest manifest;
  manifest.defaultSet = defaultSet(std::move(members));
  return manifest;
}

PermissionEntry entryFor(std::string identifier, std::vector<std::string> allowed, std::vector<std::string> denied) {
  PermissionEntry entry;
  entry.identifier = std::move(identifier);
  entry.allowedCommandNames = std::move(allowed);
  entry.deniedCommandNames = std::move(denied);
  return entry;
}

PermissionManifest groupManifest(const BuiltinCommandGroup& group) {
  std::vector<std::string> members;
  members.reserve(group.defaultCommands.size());
  for (const auto command : group.defaultCommands) members.push_back(permissionIdentifier("allow-", command));

  PermissionManifest manifest = manifestWithDefaultSet(std::move(members));
  for (const auto command : group.commands) {
    auto identifier = permissionIdentifier("allow-", command);
    // The entry stores the command name unchanged, so "allow-toolkit-version" still allows
    // "toolkit_version".
    auto entry = entryFor(identifier, {std::string(command)}, {});
    insertPermission(manifest, std::move(identifier), std::move(entry));
  }
  for (const auto command : group.commands) {
    auto identifier = permissionIdentifier("deny-", command);
    auto entry = entryFor(identifier, {}, {std::string(command)});
    // A deny entry lists the command only under deniedCommandNames; allow and deny entries share
    // one permissions map and differ only in the prefix of their key.
    insertPermission(manifest, std::move(identifier), std::move(entry));
  }
  return manifest;
}

}  // namespace

void insertManifest(PermissionCatalogue& catalogue, std::string groupKey, PermissionManifest manifest) {
  // insert_or_assign replaces any manifest already under this key instead of keeping the first.
  catalogue.insert_or_assign(std::move(groupKey), std::move(manifest));
}

void insertPermission(PermissionManifest& manifest, std::string identifier, PermissionEntry entry) {
  manifest.permissions.insert_or_assign(std::move(identifier), std::move(entry));
}

PermissionCatalogue buildPermissionCatalogue() {
  PermissionCatalogue catalogue;

  const auto roots = rootDefaultSetMembers();
  // Root members are copied as given, without the "allow-" prefix that group default sets get.
  insertManifest(catalogue, "core", manifestWithDefaultSet(std::vector<std::string>(roots.begin(), roots.end())));

  for (const auto& group : builtinCommandGroups())
    insertManifest(catalogue, std::string(group.key), groupManifest(group));
  return catalogue;
}

}  // namespace quorvin::context
