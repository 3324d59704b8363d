// Command messages as the page could send them, read by the parser and decided by the gate.
#include <jsc/jsc.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "context/permission_catalogue.h"
#include "fuzz/fuzz_check.h"
#include "shell/access/command_answer.h"
#include "shell/access/command_gate.h"
#include "shell/access/command_name.h"
#include "shell/gobject_owner.h"
#include "shell/gtk/command_message.h"

namespace {

using namespace quorvin;

// One context for the whole run: making one per input would cost more than the parse.
JSCContext* javascript() {
  static const auto context = shell::GObjectOwner<JSCContext>::adopt(jsc_context_new());
  return context.get();
}

const shell::AccessAuthority& systemAuthority() {
  static const shell::AccessAuthority authority(context::buildPermissionCatalogue(), shell::GrantedCommandTable{});
  return authority;
}

// Grants with wildcards on every side, so that the matching is exercised too.
const shell::AccessAuthority& grantingAuthority() {
  static const shell::AccessAuthority authority = [] {
    shell::GrantedCommandTable table;
    table.allowedCommands["plugin:window/close"] = {{std::nullopt, {"m*n"}, {"?*?"}, shell::LocalPagesOnly{}}};
    table.allowedCommands["greet"] = {{std::nullopt, {"*"}, {}, shell::RemotePages{"https://*.example.org/*"}}};
    table.deniedCommands["plugin:window/hide"] = {{}};
    table.allowedCommands["plugin:window/hide"] = {{std::nullopt, {"*"}, {"*"}, shell::LocalPagesOnly{}}};
    table.appHasAccessList = true;
    return shell::AccessAuthority({}, std::move(table));
  }();
  return authority;
}

std::string answerText(const shell::AccessAuthority& authority, std::string_view command,
                       const shell::PageOrigin& origin) {
  const shell::CommandSource source{"main", "main"};
  const auto answer = shell::answerCommand(shell::decideCommand(authority, command, source, origin));
  const auto* rejected = std::get_if<shell::CommandRejected>(&answer);
  FUZZ_CHECK(rejected != nullptr);  // nothing in this program resolves a command
  return rejected->message;
}

// The answers that the empty table and handler-less groups allow, for any name at all.
void checkGate(std::string_view command) {
  const std::string name(command);
  const auto local = shell::PageOrigin::local();
  const auto remote = shell::PageOrigin::remote("https://a.example.org/" + name);
  const std::string refused = "Command " + name + " not allowed by ACL";

  if (command == shell::channelFetchCommand) {
    FUZZ_CHECK(answerText(systemAuthority(), command, local) == "Channel data not found");
    FUZZ_CHECK(answerText(systemAuthority(), command, remote) == "Channel data not found");
  } else if (command.starts_with(shell::builtinCommandPrefix)) {
    FUZZ_CHECK(answerText(systemAuthority(), command, local) == refused);
    FUZZ_CHECK(answerText(systemAuthority(), command, remote) == refused);
  } else {
    FUZZ_CHECK(answerText(systemAuthority(), command, local) == "Command " + name + " not found");
    FUZZ_CHECK(answerText(systemAuthority(), command, remote) == refused);
  }

  for (const auto* origin : {&local, &remote}) {
    const auto answer = answerText(grantingAuthority(), command, *origin);
    FUZZ_CHECK(answer == refused || answer == "Channel data not found" || answer.ends_with(" not found"));
    if (command == "plugin:window/hide") FUZZ_CHECK(answer == refused);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  // The input as a command name of its own: names on the wire can hold any bytes.
  checkGate(text);

  JSCContext* context = javascript();
  const auto message = shell::GObjectOwner<JSCValue>::adopt(jsc_value_new_from_json(context, text.c_str()));
  if (!message) {
    jsc_context_clear_exception(context);
    return 0;
  }

  const auto parsed = shell::gtk::parseCommandMessage(message.get());
  FUZZ_CHECK(jsc_context_get_exception(context) == nullptr);

  if (const auto* malformed = std::get_if<shell::gtk::MalformedMessage>(&parsed)) {
    FUZZ_CHECK(malformed->message.starts_with("Malformed command message: "));
    return 0;
  }
  const auto& command = std::get<shell::gtk::CommandMessage>(parsed);
  FUZZ_CHECK(!command.command.empty() && command.command.size() <= shell::gtk::maxCommandNameBytes);
  FUZZ_CHECK(command.command.find('\0') == std::string::npos);
  FUZZ_CHECK(g_utf8_validate_len(command.command.data(), command.command.size(), nullptr));
  FUZZ_CHECK(command.payload.size() <= shell::gtk::maxPayloadJsonBytes);
  // The payload is JSON that reads back.
  const auto payload = shell::GObjectOwner<JSCValue>::adopt(jsc_value_new_from_json(context, command.payload.c_str()));
  FUZZ_CHECK(static_cast<bool>(payload));
  checkGate(command.command);
  return 0;
}
