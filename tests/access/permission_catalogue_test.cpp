/*
 * Checks the permission catalogue that buildPermissionCatalogue produces, and the byte order of
 * the TextMap it is stored in. The catalogue is built once and shared read-only by every test
 * through catalogue(), while small helpers turn expected text tables and walked maps into string
 * vectors for comparison. The tests fix the ten group keys, each group's commands and counts, and
 * the naming rule that pairs an "allow-" and a "deny-" entry for each command. They also fix the
 * stored order of default sets, which optional fields stay unset, and that insertManifest and
 * insertPermission overwrite a record already under the same key.
 */
#include "context/permission_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ranges>
#include <set>
#include <sstream>

namespace quorvin::context {
namespace {

const shell::PermissionCatalogue& catalogue() {
  // A function-local static is built on the first call and then shared; being const, no test can
  // change what later tests see.
  static const shell::PermissionCatalogue built = buildPermissionCatalogue();
  return built;
}

// Splits on runs of whitespace, so an empty or blank text gives an empty vector, which the "core"
// row with no commands relies on.
std::vector<std::string> words(std::string_view text) {
  std::istringstream stream{std::string(text)};
  return {std::istream_iterator<std::string>(stream), std::istream_iterator<std::string>()};
}

// Collects keys in the map's own walking order, which is the order the ordering tests compare.
std::vector<std::string> keys(const auto& map) {
  std::vector<std::string> result;
  for (const auto& [key, value] : map) result.push_back(key);
  return result;
}

// The commands named by a manifest's entries, in key order of their "allow-" entries.
std::vector<std::string> allowedCommands(const shell::PermissionManifest& manifest) {
  std::vector<std::string> commands;
  // A "deny-" entry adds nothing here because its allowed list is empty, as
  // EveryEntryNamesExactlyOneCommandUnderItsOwnKey checks, so the result lists only the commands
  // of "allow-" entries.
  for (const auto& [identifier, entry] : manifest.permissions)
    for (const auto& command : entry.allowedCommandNames) commands.push_back(command);
  return commands;
}

// Taking the command by value lets the replace work on a copy; for example "remove_at" becomes
// "allow-remove-at".
std::string allowIdentifier(std::string command) {
  // Replaces every underscore, not only the first one.
  std::ranges::replace(command, '_', '-');
  return "allow-" + command;
}

TEST(TextMap, OrdersKeysByUnsignedBytesWithPrefixesFirst) {
  // Expected walk: "" first since it prefixes every key, "B" (byte 0x42) before "a" (0x61), "a"
  // before "ab" as its prefix, and "a\x7f" before "a\x80" because bytes compare as unsigned.
  shell::TextMap<int> map{{"\x80", 0}, {"a", 0}, {"ab", 0}, {"", 0}, {"\xff", 0}, {"a\x7f", 0}, {"a\x80", 0}, {"B", 0}};
  // Signed bytes would put "\x80" and "\xff" first.
  EXPECT_EQ(keys(map), (std::vector<std::string>{"", "B", "a", "ab", "a\x7f", "a\x80", "\x80", "\xff"}));
}

// "core" walks before "core:app" because a key that is a prefix of another comes first.
TEST(PermissionCatalogue, WalksTheTenKeysInByteOrder) {
  EXPECT_EQ(keys(catalogue()), words("core core:app core:event core:image core:menu core:path core:resources "
                                     "core:tray core:webview core:window"));
}

// Each row gives a group's commands in sorted order and the size of its default set.
TEST(PermissionCatalogue, EachGroupHoldsItsCommandsAsStoredWithTwoEntriesEach) {
  struct Case {
    std::string_view key;
    std::string_view commands;
    std::size_t defaultSetSize;
  };
  const Case cases[] = {
      {"core", "", 9},
      {"core:app",
       "app_hide app_show bundle_type default_window_icon fetch_data_store_identifiers identifier name "
       "register_listener remove_data_store remove_listener set_app_theme set_dock_visibility "
       "supports_multiple_windows toolkit_version version",
       8},
      {"core:event", "emit emit_to listen unlisten", 4},
      {"core:image", "from_bytes from_path new rgba size", 5},
      {"core:menu",
       "append create_default get insert is_checked is_enabled items new popup prepend remove remove_at "
       "set_accelerator set_as_app_menu set_as_help_menu_for_nsapp set_as_window_menu "
       "set_as_windows_menu_for_nsapp set_checked set_enabled set_icon set_text text",
       22},
      {"core:path", "basename dirname extname is_absolute join normalize resolve resolve_directory", 8},
      {"core:resources", "close", 1},
      {"core:tray",
       "get_by_id new remove_by_id set_icon set_icon_as_template set_icon_with_as_template set_menu "
       "set_show_menu_on_left_click set_temp_dir_path set_title set_tooltip set_visible",
       12},
      {"core:webview",
       "clear_all_browsing_data create_webview create_webview_window get_all_webviews internal_toggle_devtools "
       "print reparent set_webview_auto_resize set_webview_background_color set_webview_focus "
       "set_webview_position set_webview_size set_webview_zoom webview_close webview_hide webview_position "
       "webview_show webview_size",
       4},
      {"core:window",
       "activity_name available_monitors center close create current_monitor cursor_position destroy "
       "get_all_windows hide inner_position inner_size internal_toggle_maximize is_always_on_top is_closable "
       "is_decorated is_enabled is_focused is_fullscreen is_maximizable is_maximized is_minimizable "
       "is_minimized is_resizable is_visible maximize minimize monitor_from_point outer_position outer_size "
       "primary_monitor request_user_attention scale_factor scene_identifier set_always_on_bottom "
       "set_always_on_top set_background_color set_badge_count set_badge_label set_closable "
       "set_content_protected set_cursor_grab set_cursor_icon set_cursor_position set_cursor_visible "
       "set_decorations set_effects set_enabled set_focus set_focusable set_fullscreen set_icon "
       "set_ignore_cursor_events set_max_size set_maximizable set_min_size set_minimizable set_overlay_icon "
       "set_position set_progress_bar set_resizable set_shadow set_simple_fullscreen set_size "
       "set_size_constraints set_skip_taskbar set_theme set_title set_title_bar_style "
       "set_visible_on_all_workspaces show start_dragging start_resize_dragging theme title toggle_maximize "
       "unmaximize unminimize",
       28},
  };
  // Makes sure the table covers every group; at() below throws for a key the catalogue lacks.
  ASSERT_EQ(std::size(cases), catalogue().size());

  std::size_t entries = 0, commands = 0, members = 0;
  std::set<std::string> distinctCommands;
  for (const auto& c : cases) {
    const auto& manifest = catalogue().at(std::string(c.key));
    const auto expected = words(c.commands);
    // "-" and "_" both sort below every letter, so the "allow-" entries walk in command order.
    EXPECT_EQ(allowedCommands(manifest), expected) << c.key;
    EXPECT_TRUE(std::ranges::is_sorted(expected)) << c.key;
    // Each command has exactly two entries, its "allow-" one and its "deny-" one.
    EXPECT_EQ(manifest.permissions.size(), 2 * expected.size()) << c.key;
    ASSERT_TRUE(manifest.defaultSet.has_value()) << c.key;
    EXPECT_EQ(manifest.defaultSet->members.size(), c.defaultSetSize) << c.key;
    entries += manifest.permissions.size();
    commands += expected.size();
    members += manifest.defaultSet->members.size();
    distinctCommands.insert(expected.begin(), expected.end());
  }
  // Totals over the ten groups: 326 entries are two for each of 163 commands, and the default sets
  // hold 9+8+4+5+22+8+1+12+4+28 = 101 members.
  EXPECT_EQ(entries, 326u);
  EXPECT_EQ(commands, 163u);
  EXPECT_EQ(members, 101u);
  // Eight command names repeat across groups (new and set_icon twice extra, close, is_enabled,
  // set_enabled and set_title once each), so 163 − 8 = 155 distinct names.
  EXPECT_EQ(distinctCommands.size(), 155u);
}

// Every entry's stored identifier must equal its map key, hold no underscore, start with "allow-"
// or "deny-", and name one command in the matching list and none in the other.
TEST(PermissionCatalogue, EveryEntryNamesExactlyOneCommandUnderItsOwnKey) {
  for (const auto& [key, manifest] : catalogue()) {
    for (const auto& [identifier, entry] : manifest.permissions) {
      const auto where = key + " " + identifier;
      EXPECT_EQ(entry.identifier, identifier) << where;
      EXPECT_EQ(identifier.find('_'), std::string::npos) << where;
      const bool allows = identifier.starts_with("allow-");
      // ASSERT stops here on a bad prefix, since the lists picked below depend on which prefix it
      // is.
      ASSERT_TRUE(allows || identifier.starts_with("deny-")) << where;
      const auto& named = allows ? entry.allowedCommandNames : entry.deniedCommandNames;
      const auto& other = allows ? entry.deniedCommandNames : entry.allowedCommandNames;
      ASSERT_EQ(named.size(), 1u) << where;
      EXPECT_TRUE(other.empty()) << where;
      // The identifier is the command with every "_" as "-"; the command keeps its underscores.
      auto hyphenated = named.front();
      std::ranges::replace(hyphenated, '_', '-');
      EXPECT_EQ(identifier, (allows ? "allow-" : "deny-") + hyphenated) << where;
      // Both entries of the command exist.
      const auto counterpart = (allows ? "deny-" : "allow-") + identifier.substr(identifier.find('-') + 1);
      EXPECT_TRUE(manifest.permissions.contains(counterpart)) << where;
    }
  }
}

// Commands with several underscores show that turning a command into an identifier replaces all of
// them, in both the "allow-" and "deny-" entries.
TEST(PermissionCatalogue, EveryUnderscoreIsReplacedNotOnlyTheFirst) {
  const auto& entry = catalogue().at("core:app").permissions.at("allow-fetch-data-store-identifiers");
  EXPECT_EQ(entry.allowedCommandNames, std::vector<std::string>{"fetch_data_store_identifiers"});
  EXPECT_EQ(catalogue().at("core:app").permissions.at("deny-fetch-data-store-identifiers").deniedCommandNames,
            std::vector<std::string>{"fetch_data_store_identifiers"});
  EXPECT_EQ(catalogue().at("core:menu").permissions.at("deny-set-as-windows-menu-for-nsapp").deniedCommandNames,
            std::vector<std::string>{"set_as_windows_menu_for_nsapp"});
}

// Each row lists identifiers that must walk next to each other, in the given order.
TEST(PermissionCatalogue, PrefixIdentifiersComeBeforeLongerOnes) {
  struct Case {
    std::string_view key;
    std::vector<std::string> inOrder;
  };
  const Case cases[] = {
      {"core:tray", {"allow-set-icon", "allow-set-icon-as-template", "allow-set-icon-with-as-template"}},
      {"core:window", {"allow-set-size", "allow-set-size-constraints"}},
      {"core:window", {"allow-set-focus", "allow-set-focusable"}},
      // Every "allow-" entry walks before every "deny-" entry.
      {"core:window", {"allow-unminimize", "deny-activity-name"}},
  };
  for (const auto& c : cases) {
    const auto walked = keys(catalogue().at(std::string(c.key)).permissions);
    std::vector<std::size_t> positions;
    for (const auto& identifier : c.inOrder)
      positions.push_back(static_cast<std::size_t>(std::ranges::find(walked, identifier) - walked.begin()));
    // Once sorted, the last position is the largest, so checking it against the size proves that
    // every identifier was found.
    EXPECT_TRUE(std::ranges::is_sorted(positions) && positions.back() < walked.size()) << c.inOrder.front();
    // Consecutive positions mean no other key walks between the listed ones.
    for (std::size_t i = 1; i < positions.size(); ++i) EXPECT_EQ(positions[i], positions[i - 1] + 1) << c.inOrder[i];
  }
}

// Default-set members are compared in their stored order, not sorted, and each must name something
// that exists.
TEST(PermissionCatalogue, DefaultSetsKeepTheirStoredOrder) {
  struct Case {
    std::string_view key;
    std::string_view members;  // for a group: the commands whose "allow-" entries are the members
  };
  const Case cases[] = {
      {"core",
       "core:path:default core:event:default core:window:default core:webview:default core:app:default "
       "core:image:default core:resources:default core:menu:default core:tray:default"},
      {"core:app",
       "version name toolkit_version identifier bundle_type register_listener remove_listener "
       "supports_multiple_windows"},
      {"core:event", "listen unlisten emit emit_to"},
      {"core:image", "new from_bytes from_path rgba size"},
      {"core:menu",
       "new append prepend insert remove remove_at items get popup create_default set_as_app_menu "
       "set_as_window_menu text set_text is_enabled set_enabled set_accelerator set_as_windows_menu_for_nsapp "
       "set_as_help_menu_for_nsapp is_checked set_checked set_icon"},
      {"core:path", "resolve_directory resolve normalize join dirname extname basename is_absolute"},
      {"core:resources", "close"},
      {"core:tray",
       "new get_by_id remove_by_id set_icon set_menu set_tooltip set_title set_visible set_temp_dir_path "
       "set_icon_as_template set_icon_with_as_template set_show_menu_on_left_click"},
      {"core:webview", "get_all_webviews webview_position webview_size internal_toggle_devtools"},
      {"core:window",
       "get_all_windows scale_factor inner_position outer_position inner_size outer_size is_fullscreen "
       "is_minimized is_maximized is_focused is_decorated is_resizable is_maximizable is_minimizable "
       "is_closable is_visible is_enabled title current_monitor primary_monitor monitor_from_point "
       "available_monitors cursor_position theme is_always_on_top activity_name scene_identifier "
       "internal_toggle_maximize"},
  };
  for (const auto& c : cases) {
    const auto& manifest = catalogue().at(std::string(c.key));
    auto expected = words(c.members);
    // Rows for groups list commands, turned here into "allow-" identifiers; the "core" row already
    // lists names of the form group:default.
    if (c.key != "core") std::ranges::transform(expected, expected.begin(), allowIdentifier);
    ASSERT_TRUE(manifest.defaultSet.has_value()) << c.key;
    EXPECT_EQ(manifest.defaultSet->members, expected) << c.key;
    for (const auto& member : manifest.defaultSet->members) {
      // A "core" member names another group's default set; cutting ":default" off
      // "core:path:default" leaves "core:path", which must be a catalogue key.
      if (c.key == "core")
        EXPECT_TRUE(catalogue().contains(member.substr(0, member.size() - std::string_view(":default").size())))
            << member;
      else
        EXPECT_TRUE(manifest.permissions.contains(member)) << c.key << " " << member;
    }
  }
  // Member 17 checks that the underscore replacement also holds inside a default set.
  EXPECT_EQ(catalogue().at("core:menu").defaultSet->members.at(17), "allow-set-as-windows-menu-for-nsapp");
  // These two sets hold every "allow-" entry of their group, but not in key order.
  for (const auto key : {"core:menu", "core:tray"}) {
    const auto& manifest = catalogue().at(key);
    auto members = manifest.defaultSet->members;
    EXPECT_FALSE(std::ranges::is_sorted(members)) << key;
    std::ranges::sort(members);
    const auto walked = keys(manifest.permissions);
    // With "allow-" walking before "deny-" and two entries per command, the first half of the
    // walked keys is exactly the "allow-" entries.
    EXPECT_EQ(members, std::vector<std::string>(walked.begin(), walked.begin() + walked.size() / 2)) << key;
  }
}

// Every group has a default set named "default" with an empty description, and "core" holds no
// entries of its own, only that set.
TEST(PermissionCatalogue, OptionalPartsAreUnsetAndDescriptionsEmpty) {
  EXPECT_TRUE(catalogue().at("core").permissions.empty());
  for (const auto& [key, manifest] : catalogue()) {
    ASSERT_TRUE(manifest.defaultSet.has_value()) << key;
    EXPECT_EQ(manifest.defaultSet->identifier, "default") << key;
    EXPECT_EQ(manifest.defaultSet->description, "") << key;
    EXPECT_FALSE(manifest.scopeSchema.has_value()) << key;
    EXPECT_TRUE(manifest.otherSets.empty()) << key;
    for (const auto& [identifier, entry] : manifest.permissions) {
      const auto where = key + " " + identifier;
      EXPECT_FALSE(entry.description.has_value()) << where;
      EXPECT_FALSE(entry.allowedScopeValues.has_value()) << where;
      EXPECT_FALSE(entry.deniedScopeValues.has_value()) << where;
      EXPECT_FALSE(entry.platformCodes.has_value()) << where;
      EXPECT_EQ(entry.flags, 0u) << where;
    }
  }
}

// Groups are collected in catalogue walking order, so each expected list is in byte order of the
// keys.
TEST(PermissionCatalogue, ACommandInSeveralGroupsHasEntriesInEach) {
  const std::pair<std::string_view, std::vector<std::string>> cases[] = {
      {"new", {"core:image", "core:menu", "core:tray"}},       {"close", {"core:resources", "core:window"}},
      {"set_icon", {"core:menu", "core:tray", "core:window"}}, {"is_enabled", {"core:menu", "core:window"}},
      {"set_enabled", {"core:menu", "core:window"}},           {"set_title", {"core:tray", "core:window"}},
  };
  for (const auto& [command, groups] : cases) {
    std::vector<std::string> found;
    for (const auto& [key, manifest] : catalogue())
      if (manifest.permissions.contains(allowIdentifier(std::string(command)))) found.push_back(key);
    EXPECT_EQ(found, groups) << command;
  }
}

// Inserting under a key that already holds a record overwrites it, rather than keeping the first
// record or adding a second one.
TEST(PermissionCatalogue, InsertingAKeyAgainReplacesItsRecord) {
  shell::PermissionCatalogue replaced;
  shell::PermissionManifest first;
  first.scopeSchema = "1";
  insertManifest(replaced, "core:x", first);
  // The empty manifest replaces the one carrying a scope schema, so the schema is unset
  // afterwards.
  insertManifest(replaced, "core:x", shell::PermissionManifest{});
  ASSERT_EQ(replaced.size(), 1u);
  EXPECT_FALSE(replaced.at("core:x").scopeSchema.has_value());

  shell::PermissionManifest manifest;
  shell::PermissionEntry entry;
  entry.identifier = "allow-a";
  entry.allowedCommandNames = {"a"};
  insertPermission(manifest, "allow-a", entry);
  entry.allowedCommandNames = {"b"};
  // The second entry under "allow-a" overwrites the first, leaving command "b" as the only one.
  insertPermission(manifest, "allow-a", entry);
  ASSERT_EQ(manifest.permissions.size(), 1u);
  EXPECT_EQ(manifest.permissions.at("allow-a").allowedCommandNames, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace quorvin::context
