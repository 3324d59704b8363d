// Malformed, oversized and refused commands from a real page through the shell's own command
// channel: every message gets an answer with the right text, and the page keeps working.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "context/build_app_context.h"
#include "context/builtin_command_groups.h"
#include "tests/engine/probe_page.h"
#include "tests/engine/script_message_counter.h"
#include "tests/support/compressed_assets.h"
#include "tests/support/engine_page.h"
#include "tests/support/shell_child.h"

namespace quorvin::tests {
namespace {

// The engine's own handler, called directly: messages sent this way reach the host in exactly the
// shape the page gives, without passing through window.quorvin.invoke.
const std::string post = "window.webkit.messageHandlers.quorvinCommand.postMessage";

// The cases compare the rejection's message text character for character, so these three must
// match the host's wording exactly; notFound("greet") gives "Command greet not found".
std::string malformed(std::string_view reason) { return "Malformed command message: " + std::string(reason); }
std::string notAllowed(std::string_view name) { return "Command " + std::string(name) + " not allowed by ACL"; }
std::string notFound(std::string_view name) { return "Command " + std::string(name) + " not found"; }

// A message and the host's answer to it; without an answer, a value that the engine cannot
// send: the call must be rejected in the page and nothing may reach the host.
struct Case {
  // Spliced after "() => " inside settle(), so it must be a single expression, not a statement.
  std::string send;  // an expression whose value is the call's promise
  // Set: the call is rejected with exactly this text and exactly one message reaches the host.
  // Empty: the call is rejected in the page and the counter must not move.
  std::optional<std::string> answer;
};

// Quotes text as a JavaScript single-quoted string, putting a backslash before each quote and
// backslash so the page sees the same characters: it's becomes 'it\'s'.
std::string textLiteral(std::string_view text) {
  std::string literal = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') literal += '\\';
    literal += c;
  }
  return literal + "'";
}

// An array nested `depth` deep, made in the page.
std::string nestedArrays(int depth) {
  // The page's own loop builds the array, so the C++ string stays short at any depth; depth 3
  // wraps the empty array three times, giving [[[[]]]]. The cases use 3000, which still reaches
  // the host, and 100000, which the engine cannot send.
  return "(() => { let a = []; for (let i = 0; i < " + std::to_string(depth) + "; i++) a = [a]; return a; })()";
}

// A call with a name and no payload, the name quoted by textLiteral.
std::string invoke(std::string_view command) { return "window.quorvin.invoke(" + textLiteral(command) + ")"; }

std::vector<Case> cases() {
  // The cases test each limit from both sides: 256 x's as a name are taken and 257 refused, and
  // 1048574 x's as payload are taken while 1048575 are refused, so a string counts two bytes more
  // than its length against the 1048576-byte limit, as the quotes of its JSON form would. A 4 MiB
  // payload for a plugin command gets the size answer, not the ACL one, so the size check comes
  // before the ACL.
  std::vector<Case> all = {
      // not the shape of a message
      {post + "(42)", malformed("expected an object with a command and a payload")},
      {post + "('plugin:window/close')", malformed("expected an object with a command and a payload")},
      {post + "(null)", malformed("expected an object with a command and a payload")},
      {post + "(undefined)", malformed("expected an object with a command and a payload")},
      {post + "(true)", malformed("expected an object with a command and a payload")},
      {post + "([])", malformed("expected an object with a command and a payload")},
      {post + "([{command: 'greet'}])", malformed("expected an object with a command and a payload")},
      {post + "({})", malformed("the message has no command")},
      {post + "({payload: {command: 'greet'}})", malformed("the message has no command")},
      {post + "(new Date())", malformed("the message has no command")},
      {post + "(new Map([['command', 'greet']]))", malformed("the message has no command")},
      {post + "(Object.create({command: 'greet'}))", malformed("the message has no command")},
      {post + "({command: 'greet', extra: true})", malformed("unexpected property in the message")},
      {post + "({command: 'greet', payload: 1, __proto__x: 2})", malformed("unexpected property in the message")},
      {post + "({get command() { return 'greet'; }})", notFound("greet")},
      // wrong types
      {post + "({command: 5})", malformed("the command name is not a string")},
      {post + "({command: null})", malformed("the command name is not a string")},
      {post + "({command: undefined})", malformed("the command name is not a string")},
      {post + "({command: {name: 'greet'}})", malformed("the command name is not a string")},
      {post + "({command: ['greet']})", malformed("the command name is not a string")},
      {post + "({command: true})", malformed("the command name is not a string")},
      {post + "({command: new String('greet')})", malformed("the command name is not a string")},
      {post + "({command: 10n})", malformed("the command name is not a string")},
      {"window.quorvin.invoke()", malformed("the command name is not a string")},
      {"window.quorvin.invoke(42)", malformed("the command name is not a string")},
      {"window.quorvin.invoke(null, {})", malformed("the command name is not a string")},
      // names the channel does not take
      {invoke(""), malformed("the command name is empty")},
      {invoke(std::string(257, 'x')), malformed("the command name is longer than 256 bytes")},
      {"window.quorvin.invoke('é'.repeat(129))", malformed("the command name is longer than 256 bytes")},
      {"window.quorvin.invoke('x'.repeat(1 << 20))", malformed("the command name is longer than 256 bytes")},
      {"window.quorvin.invoke('greet\\u0000')", malformed("the command name contains a control character")},
      {"window.quorvin.invoke('greet\\n')", malformed("the command name contains a control character")},
      {"window.quorvin.invoke('\\tgreet')", malformed("the command name contains a control character")},
      {"window.quorvin.invoke('gr\\u007feet')", malformed("the command name contains a control character")},
      {"window.quorvin.invoke('\\u001b[31m')", malformed("the command name contains a control character")},
      {"window.quorvin.invoke('plugin:window/close\\r\\n')",
       malformed("the command name contains a control character")},
      // payloads that are no JSON data, or too much of it
      {"window.quorvin.invoke('greet', (() => { const o = {}; o.self = o; return o; })())",
       malformed("the payload is not JSON data")},
      {"window.quorvin.invoke('greet', 'x'.repeat(1048575))", malformed("the payload is larger than 1048576 bytes")},
      {"window.quorvin.invoke('greet', 'x'.repeat(16 << 20))", malformed("the payload is larger than 1048576 bytes")},
      {"window.quorvin.invoke('greet', Array.from({length: 40000}, (_, index) => ({index, text: 'abcdefghij'})))",
       malformed("the payload is larger than 1048576 bytes")},
      {"window.quorvin.invoke('plugin:window/close', 'x'.repeat(4 << 20))",
       malformed("the payload is larger than 1048576 bytes")},
      // the largest payload taken, and payloads of every kind
      {"window.quorvin.invoke('greet', 'x'.repeat(1048574))", notFound("greet")},
      {"window.quorvin.invoke('greet', undefined)", notFound("greet")},
      {"window.quorvin.invoke('greet', NaN)", notFound("greet")},
      {"window.quorvin.invoke('greet', new Uint8Array(64))", notFound("greet")},
      {"window.quorvin.invoke('greet', {nested: [[[[[[[[[[1]]]]]]]]]], text: '\\u0000\\ud800'})", notFound("greet")},
      {"window.quorvin.invoke('greet', new Date(0))", notFound("greet")},
      {"window.quorvin.invoke('greet', 10n)", notFound("greet")},  // the engine sends a BigInt as plain data
      {"window.quorvin.invoke('greet', " + nestedArrays(3000) + ")", notFound("greet")},
      // text that is no Unicode: a lone surrogate has no UTF-8 form
      {"window.quorvin.invoke('\\ud800')", malformed("the command name is not UTF-8 text")},
      {"window.quorvin.invoke('greet\\udc00plugin:window/close')", malformed("the command name is not UTF-8 text")},
      {"window.quorvin.invoke('greet\\ud83d')", malformed("the command name is not UTF-8 text")},
      // values the engine cannot send at all
      {"window.quorvin.invoke('greet', () => 1)", std::nullopt},
      {"window.quorvin.invoke(Symbol('greet'))", std::nullopt},
      {"window.quorvin.invoke('greet', {command: Symbol('greet')})", std::nullopt},
      {"window.quorvin.invoke('greet', {toJSON() { return 1; }})", std::nullopt},
      {"window.quorvin.invoke('greet', document.body)", std::nullopt},
      {"window.quorvin.invoke('greet', window)", std::nullopt},
      {"window.quorvin.invoke('greet', " + nestedArrays(100000) + ")", std::nullopt},
      // built-in command groups: refused before any group is looked up
      {invoke("plugin:nosuchgroup/close"), notAllowed("plugin:nosuchgroup/close")},
      {invoke("plugin:"), notAllowed("plugin:")},
      {invoke("plugin:/"), notAllowed("plugin:/")},
      {invoke("plugin:window"), notAllowed("plugin:window")},
      {invoke("plugin:window/"), notAllowed("plugin:window/")},
      {invoke("plugin:window/close/again"), notAllowed("plugin:window/close/again")},
      {invoke("plugin:channel/fetch/"), notAllowed("plugin:channel/fetch/")},
      {invoke("plugin:channel/fetch"), "Channel data not found"},
      {"window.quorvin.invoke('plugin:channel/fetch', {id: 1})", "Channel data not found"},
      // other names are the application's own, of which there are none
      {invoke("greet"), notFound("greet")},
      {invoke("PLUGIN:window/close"), notFound("PLUGIN:window/close")},
      {invoke(" plugin:window/close"), notFound(" plugin:window/close")},
      {invoke("core:window|close"), notFound("core:window|close")},
      {invoke("../../etc/passwd"), notFound("../../etc/passwd")},
      {invoke("<img src=x onerror=alert(1)>"), notFound("<img src=x onerror=alert(1)>")},
      {invoke("命令"), notFound("命令")},
      {invoke("⌨️ 🎉"), notFound("⌨️ 🎉")},
      {invoke(std::string(256, 'x')), notFound(std::string(256, 'x'))},
      {"window.quorvin.invoke('é'.repeat(128))", notFound([] {
         // 128 é's are 256 bytes of UTF-8 but only 128 characters in the page, so this case and
         // the refused 129 above show that the name limit counts UTF-8 bytes.
         std::string name;
         for (int i = 0; i < 128; ++i) name += "é";
         return name;
       }())},
  };
  // Each built-in group's name on the wire is its key after the first colon; a key with no colon
  // would be used whole, as npos + 1 wraps to 0.
  for (const auto& group : context::builtinCommandGroups()) {
    const std::string wireGroup(group.key.substr(group.key.find(':') + 1));
    // Every real command of every group, even with a payload of the right look, must be refused by
    // the ACL of this context.
    for (const auto command : group.commands) {
      const std::string name = "plugin:" + wireGroup + "/" + std::string(command);
      all.push_back({"window.quorvin.invoke(" + textLiteral(name) + ", {label: 'main'})", notAllowed(name)});
    }
    // A command that no group has gets the same ACL answer as a real one, so the answer does not
    // show which names exist.
    all.push_back(
        {invoke("plugin:" + wireGroup + "/no_such_command"), notAllowed("plugin:" + wireGroup + "/no_such_command")});
  }
  return all;
}

// Values the engine cannot send, given straight to its own handler object, past the bridge.
const std::string rawUnsendable[] = {
    post + "(() => 1)",
    post + "({command: Symbol('greet')})",
    post + "({command: 'greet', payload: document.body})",
};

// Many calls in flight at once: each answer must reach its own call.
constexpr int concurrentCalls = 300;

// Runs inside the shell. The counter is made before the page, so it sees every message; each case
// is then sent alone, and the change in the count tells how many messages that one case put
// through.
void sendMalformedMessages(shell::Application& application) {
  const ScriptMessageCounter messages;
  EnginePage page(application, "main");
  page.waitForLoad();

  // tried and answered cover both the cases and the concurrent calls; stoppedInPage counts the
  // cases with no expected answer.
  std::size_t tried = 0, answered = 0, stoppedInPage = 0;
  for (const auto& c : cases()) {
    ++tried;
    const std::size_t before = messages.count();
    // Cases that expect an answer wait up to 20 s before settle reports pending, and those stopped
    // in the page wait 5 s; page.run itself is given 60 s.
    const auto outcome =
        page.run("return await settle(() => " + c.send + ", " + (c.answer ? "20000" : "5000") + ");", nullptr, 60s);
    const std::size_t reachedHost = messages.count() - before;
    // Some sends hold hundreds of characters, so failure output shows only their first 100 bytes.
    const std::string shown = c.send.size() > 100 ? c.send.substr(0, 100) + "…" : c.send;
    // pending is defined only when settle's timer won the race, which means no answer came; the
    // other checks would mean nothing then.
    if (!outcome["pending"].isUndefined()) {
      ADD_FAILURE() << "no answer for " << shown << " (" << reachedHost << " messages reached the host)";
      continue;
    }
    ++answered;
    // No case may resolve: even a well-formed unknown name is rejected.
    EXPECT_EQ(outcome["settled"].text(), "rejected") << shown;
    if (c.answer) {
      EXPECT_EQ(outcome["message"].text(), *c.answer) << shown;
      EXPECT_EQ(reachedHost, 1u) << shown;
    } else {
      ++stoppedInPage;
      EXPECT_EQ(reachedHost, 0u) << shown << " reached the host, answered " << outcome["message"].text();
    }
  }

  // Only the absence of host messages is checked here; whether the engine rejects the call or
  // leaves it hanging is counted and printed, not asserted.
  std::size_t rawPending = 0;
  for (const auto& send : rawUnsendable) {
    const std::size_t before = messages.count();
    const auto outcome = page.run("return await settle(() => " + send + ", 3000);");
    EXPECT_EQ(messages.count(), before) << send << " reached the host";
    if (!outcome["pending"].isUndefined()) ++rawPending;
  }

  const std::size_t before = messages.count();
  // All calls start before any is awaited; Promise.all keeps them in call order, so batch[i]
  // belongs to 'call-' + i, and the distinct name in its answer shows the answer reached the right
  // call.
  const auto batch = page.run("return await Promise.all(Array.from({length: " + std::to_string(concurrentCalls) +
                                  "}, (_, i) => settle(() => window.quorvin.invoke('call-' + i, {i}))));",
                              nullptr, 60s);
  // One message per call, no more and no fewer, even with 300 in flight.
  EXPECT_EQ(messages.count() - before, static_cast<std::size_t>(concurrentCalls));
  for (int index = 0; index < concurrentCalls; ++index) {
    ++tried;
    const auto outcome = batch[static_cast<unsigned>(index)];
    if (!outcome["pending"].isUndefined()) {
      ADD_FAILURE() << "no answer for concurrent call " << index;
      continue;
    }
    ++answered;
    EXPECT_EQ(outcome["message"].text(), notFound("call-" + std::to_string(index)));
  }

  // The page goes on working: commands are still answered, files still served.
  EXPECT_EQ(page.run("return (await settle(() => window.quorvin.invoke('still-there'))).message;").text(),
            notFound("still-there"));
  // After everything above, files are still served from the same page: probe.txt is one of
  // probePageFiles, and the status paragraph still reads as it did when first loaded.
  EXPECT_EQ(page.run("return await (await fetch('probe.txt')).text();").text(), "the probe's own text file\n");
  EXPECT_EQ(page.run("return document.getElementById('status').textContent;").text(), "ready");

  // A summary for the log; the checks above have already reported any failures.
  std::printf("malformed messages: %zu tried, %zu answered\n", tried, answered);
  std::printf("  of them rejected in the page as values the engine cannot send: %zu\n", stoppedInPage);
  std::printf(
      "  past the bridge, straight to the engine's handler: %zu values it cannot send, %zu left pending by "
      "the engine, none reached the host\n",
      std::size(rawUnsendable), rawPending);
}

// The shell serves a compressed table of the probe page's files, and the app context is built from
// that table; the shell runs sendMalformedMessages, is given 150 s, and its run must end with exit
// code 0.
TEST(EngineMessages, MalformedAndOversizedMessagesAreAnswered) {
  const CompressedAssets table(probePageFiles());
  const auto end = runTestInShell([&] { return context::buildAppContext(table.table()); }, &sendMalformedMessages,
                                  std::chrono::seconds(150));
  EXPECT_EQ(end.exitCode, 0) << end.describe();
}

}  // namespace
}  // namespace quorvin::tests
