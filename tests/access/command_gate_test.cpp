/*
 * Tests how the command gate decides a call from a page, given an access authority, the command
 * name, the calling window and page labels, and the page's origin. Three authorities are shared.
 * One holds the permission catalogue and no grants. The other two are built from the same grant
 * table and differ only in whether the application keeps its own access list. Each decision is
 * turned into the text the page would receive through answerCommand. A refused call therefore
 * compares its rejection message, and a passed one compares the "not found" text that follows
 * because nothing handles it.
 */
#include "shell/access/command_gate.h"

#include <gtest/gtest.h>

#include "context/permission_catalogue.h"
#include "shell/access/command_answer.h"
#include "shell/access/command_name.h"

namespace quorvin::shell {
namespace {

using shell::CommandGrant;
using shell::GrantedCommandTable;
using shell::LocalPagesOnly;
using shell::RemotePages;

// Builds a grant with no scope key. The lookup test shows a grant applies when either its window
// patterns or its page patterns match the caller, so an empty list simply never matches.
CommandGrant grant(std::vector<std::string> windows, std::vector<std::string> pages, shell::GrantOrigin origin) {
  return CommandGrant{.scopeKey = std::nullopt,
                      .windowLabelPatterns = std::move(windows),
                      .pageLabelPatterns = std::move(pages),
                      .origin = std::move(origin)};
}

// "close" and "greet" are granted to window "main" on local pages. "hide" is both granted and
// denied for every window. "title" is granted by page label "editor-?". "show" is granted to every
// window, but only for remote pages on a subdomain of example.org, and "remoteGreet" only for
// remote pages on example.org itself.
GrantedCommandTable grantsForTests(bool appHasAccessList) {
  GrantedCommandTable table;
  table.allowedCommands["plugin:window/close"] = {grant({"main"}, {}, LocalPagesOnly{})};
  table.allowedCommands["plugin:window/hide"] = {grant({"*"}, {"*"}, LocalPagesOnly{})};
  table.deniedCommands["plugin:window/hide"] = {grant({"*"}, {}, LocalPagesOnly{})};
  table.allowedCommands["plugin:window/title"] = {grant({}, {"editor-?"}, LocalPagesOnly{})};
  table.allowedCommands["plugin:window/show"] = {grant({"*"}, {}, RemotePages{"https://*.example.org/*"})};
  table.allowedCommands["greet"] = {grant({"main"}, {}, LocalPagesOnly{})};
  table.allowedCommands["remoteGreet"] = {grant({"*"}, {}, RemotePages{"https://example.org/*"})};
  table.appHasAccessList = appHasAccessList;
  return table;
}

// Function-local statics, so each authority is built once and shared by every case that refers to
// it.
const AccessAuthority& systemAuthority() {
  static const AccessAuthority authority(context::buildPermissionCatalogue(), GrantedCommandTable{});
  return authority;
}
const AccessAuthority& grantingAuthority() {
  static const AccessAuthority authority({}, grantsForTests(false));
  return authority;
}
const AccessAuthority& listingAuthority() {
  static const AccessAuthority authority({}, grantsForTests(true));
  return authority;
}

// Follows the whole path a page sees, decideCommand then answerCommand. A rejection is rendered as
// its message and a resolution as "resolved " plus its value.
std::string answerText(const AccessAuthority& authority, std::string_view command, const CommandSource& source,
                       const PageOrigin& origin) {
  const auto answer = answerCommand(decideCommand(authority, command, source, origin));
  if (const auto* rejected = std::get_if<CommandRejected>(&answer)) return rejected->message;
  return "resolved " + std::get<CommandResolved>(answer).value;
}

// Rules shown by the table: a denial outweighs a grant; a local grant never serves a remote page
// and a remote grant never serves a local one; "?" matches exactly one character; and the channel
// fetch passes whatever the authority, window or origin.
TEST(CommandGate, DecidesByCommandKindTableOriginAndLabels) {
  const CommandSource mainPage{"main", "main"};
  const CommandSource editor{"settings", "editor-1"};
  const CommandSource longEditor{"settings", "editor-12"};
  const CommandSource other{"other", "other"};
  const auto local = PageOrigin::local();
  const auto subdomain = PageOrigin::remote("https://app.example.org/page");
  const auto apex = PageOrigin::remote("https://example.org/page");
  const auto evil = PageOrigin::remote("https://evil.test/");

  // The references stay valid for the whole loop, because the sources and origins are locals of
  // this test and the authorities are statics.
  struct Case {
    std::string_view what;
    const AccessAuthority& authority;
    std::string_view command;
    const CommandSource& source;
    const PageOrigin& origin;
    std::string_view answer;
  };
  // With no grants, any name in the "plugin:" form is refused, even "plugin:window" without a
  // command. "core:window" is not in that form, so it counts as an application command. An
  // application command from a local page passes unchecked unless the application keeps an access
  // list; with one, it needs a grant whose window pattern matches, as the last group shows. Only
  // the exact channel fetch name skips the check, so "plugin:channel/fetch2" does not.
  const Case cases[] = {
      // The system's own authority: nothing is granted, nothing handles a command.
      {"empty table refuses a built-in command", systemAuthority(), "plugin:window/close", mainPage, local,
       "Command plugin:window/close not allowed by ACL"},
      {"from any window", systemAuthority(), "plugin:event/emit", other, local,
       "Command plugin:event/emit not allowed by ACL"},
      {"a command the catalogue lacks", systemAuthority(), "plugin:window/no_such_command", mainPage, local,
       "Command plugin:window/no_such_command not allowed by ACL"},
      {"a group that does not exist", systemAuthority(), "plugin:nosuchgroup/close", mainPage, local,
       "Command plugin:nosuchgroup/close not allowed by ACL"},
      {"a group without a command", systemAuthority(), "plugin:window", mainPage, local,
       "Command plugin:window not allowed by ACL"},
      {"an application command from the local page", systemAuthority(), "greet", mainPage, local,
       "Command greet not found"},
      {"a name in a catalogue key's form is still the application's", systemAuthority(), "core:window", mainPage, local,
       "Command core:window not found"},
      {"an application command from a remote page", systemAuthority(), "greet", mainPage, subdomain,
       "Command greet not allowed by ACL"},
      {"the channel fetch is never checked", systemAuthority(), channelFetchCommand, other, local,
       "Channel data not found"},
      {"not even from a remote page", systemAuthority(), channelFetchCommand, other, evil, "Channel data not found"},
      {"a name beside the channel fetch is checked", systemAuthority(), "plugin:channel/fetch2", other, local,
       "Command plugin:channel/fetch2 not allowed by ACL"},

      // A table with grants.
      {"granted by window label", grantingAuthority(), "plugin:window/close", mainPage, local,
       "Command close not found"},
      {"another window", grantingAuthority(), "plugin:window/close", other, local,
       "Command plugin:window/close not allowed by ACL"},
      {"a local grant does not serve a remote page", grantingAuthority(), "plugin:window/close", mainPage, subdomain,
       "Command plugin:window/close not allowed by ACL"},
      {"a denial beats a grant", grantingAuthority(), "plugin:window/hide", mainPage, local,
       "Command plugin:window/hide not allowed by ACL"},
      {"granted by page label", grantingAuthority(), "plugin:window/title", editor, local, "Command title not found"},
      {"\"?\" stands for one character", grantingAuthority(), "plugin:window/title", longEditor, local,
       "Command plugin:window/title not allowed by ACL"},
      {"a remote grant whose pattern matches", grantingAuthority(), "plugin:window/show", other, subdomain,
       "Command show not found"},
      {"a remote grant whose pattern does not match", grantingAuthority(), "plugin:window/show", other, apex,
       "Command plugin:window/show not allowed by ACL"},
      {"a remote grant does not serve a local page", grantingAuthority(), "plugin:window/show", mainPage, local,
       "Command plugin:window/show not allowed by ACL"},
      {"application commands from local pages are unchecked", grantingAuthority(), "greet", other, local,
       "Command greet not found"},
      {"an application command granted to remote pages", grantingAuthority(), "remoteGreet", other, apex,
       "Command remoteGreet not found"},
      {"an ungranted application command from a remote page", grantingAuthority(), "unknown", mainPage, apex,
       "Command unknown not allowed by ACL"},

      // The same grants, and the application keeps an access list of its own.
      {"a granted application command", listingAuthority(), "greet", mainPage, local, "Command greet not found"},
      {"its grant's window pattern decides", listingAuthority(), "greet", other, local,
       "Command greet not allowed by ACL"},
      {"an ungranted application command from the local page", listingAuthority(), "unknown", mainPage, local,
       "Command unknown not allowed by ACL"},
      {"the channel fetch still passes", listingAuthority(), channelFetchCommand, other, local,
       "Channel data not found"},
  };
  // Streaming c.what names the failing case, since a failed expectation does not stop the loop.
  for (const auto& c : cases) EXPECT_EQ(answerText(c.authority, c.command, c.source, c.origin), c.answer) << c.what;
}

// A passed built-in is split at "plugin:" and "/" into group "window" and command "close". This is
// why the answers above read "Command close not found" rather than the full name.
TEST(CommandGate, PassesABuiltinCommandToItsGroupByItsOwnName) {
  const auto decision =
      decideCommand(grantingAuthority(), "plugin:window/close", CommandSource{"main", "main"}, PageOrigin::local());
  const auto* passed = std::get_if<PassedToBuiltinGroup>(&decision);
  ASSERT_NE(passed, nullptr);
  EXPECT_EQ(passed->group, "window");
  EXPECT_EQ(passed->command, "close");
}

// For source "main"/"main" on a local page, the grant for window "other" and the RemotePages grant
// drop out. The two that remain come back in table order: first the window-label grant, then the
// page-label grant.
TEST(CommandGate, LookupKeepsOnlyTheGrantsThatApply) {
  GrantedCommandTable table;
  table.allowedCommands["plugin:window/close"] = {
      grant({"main"}, {}, LocalPagesOnly{}),
      grant({"other"}, {}, LocalPagesOnly{}),
      grant({}, {"main"}, LocalPagesOnly{}),
      grant({"main"}, {}, RemotePages{"*"}),
  };
  const AccessAuthority authority({}, std::move(table));
  const auto grants = authority.matchingGrants("plugin:window/close", {"main", "main"}, PageOrigin::local());
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[0].get().windowLabelPatterns, std::vector<std::string>{"main"});
  EXPECT_EQ(grants[1].get().pageLabelPatterns, std::vector<std::string>{"main"});
  // A name absent from the table gives no grants. For "hide" in the shared table, the grant
  // matches "main", yet the result is empty, so a matching denial removes it already at lookup.
  EXPECT_TRUE(authority.matchingGrants("plugin:window/hide", {"main", "main"}, PageOrigin::local()).empty());
  EXPECT_TRUE(grantingAuthority().matchingGrants("plugin:window/hide", {"main", "main"}, PageOrigin::local()).empty());
}

// The built catalogue has ten entries, and an authority given an empty grant table reports no
// application access list.
TEST(AccessAuthority, KeepsTheCatalogueItWasGiven) {
  EXPECT_EQ(systemAuthority().catalogue().size(), 10u);
  EXPECT_FALSE(systemAuthority().appHasAccessList());
}

}  // namespace
}  // namespace quorvin::shell
