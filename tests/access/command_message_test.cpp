/*
 * Tests parseCommandMessage against values built by evaluating JavaScript in a bare JavaScriptCore
 * context, so inputs that JSON text cannot express are covered too. Every parse is checked for a
 * pending exception twice, after evaluating and after parsing. A getter or toJSON that throws must
 * therefore be caught inside the parser. Accepted messages compare the command name and the
 * payload as compact JSON text; rejected ones compare the exact reason.
 */
#include "shell/gtk/command_message.h"
#include "shell/gobject_owner.h"

#include <gtest/gtest.h>

namespace quorvin::shell::gtk {
namespace {

class CommandMessageParser : public ::testing::Test {
 protected:
  // A message as JavaScript builds it, so that values JSON cannot write (undefined, cycles,
  // BigInt, functions, lone surrogates) can be tried too.
  std::variant<CommandMessage, MalformedMessage> parse(const std::string& expression) {
    // The parentheses make an object literal such as {} read as a value instead of an empty block.
    const auto value =
        GObjectOwner<JSCValue>::adopt(jsc_context_evaluate(context_.get(), ("(" + expression + ")").c_str(), -1));
    // The expression itself must evaluate cleanly, so that any exception seen next is the
    // parser's.
    EXPECT_EQ(jsc_context_get_exception(context_.get()), nullptr) << expression;
    auto parsed = parseCommandMessage(value.get());
    EXPECT_EQ(jsc_context_get_exception(context_.get()), nullptr) << "left pending by " << expression;
    return parsed;
  }

  // A successful parse gives "accepted", so a case that expected a rejection fails with a readable
  // value.
  std::string rejection(const std::string& expression) {
    const auto parsed = parse(expression);
    const auto* malformed = std::get_if<MalformedMessage>(&parsed);
    return malformed ? malformed->message : "accepted";
  }

  // Each test gets its own context, created with the fixture.
  GObjectOwner<JSCContext> context_ = GObjectOwner<JSCContext>::adopt(jsc_context_new());
};

TEST_F(CommandMessageParser, TakesACommandAndItsPayload) {
  struct Case {
    std::string expression;
    std::string command;
    std::string payload;
  };
  // A missing or undefined payload becomes "null", property order does not matter, and a non-ASCII
  // name comes back as UTF-8 text. 256 bytes is the longest accepted name. The largest payload is
  // 1048574 "x" characters, which with their two quotes serialise to exactly 1048576 bytes.
  const Case cases[] = {
      {R"({"command": "greet", "payload": {"name": "x", "n": [1, 2]}})", "greet", R"({"name":"x","n":[1,2]})"},
      {R"({"command": "plugin:window/close", "payload": null})", "plugin:window/close", "null"},
      {R"({"command": "greet"})", "greet", "null"},
      {R"({command: "greet", payload: undefined})", "greet", "null"},
      {R"({payload: "text", command: "gr\u00fc\u00dfen"})", "gr\u00fc\u00dfen", R"("text")"},
      {R"({"command": "a".repeat(256), "payload": 1})", std::string(256, 'a'), "1"},
      {R"({"command": "g", "payload": "x".repeat(1024 * 1024 - 2)})", "g",
       "\"" + std::string(1024 * 1024 - 2, 'x') + "\""},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(c.expression);
    const auto* message = std::get_if<CommandMessage>(&parsed);
    ASSERT_NE(message, nullptr) << c.expression.substr(0, 80) << ": " << std::get<MalformedMessage>(parsed).message;
    EXPECT_EQ(message->command, c.command) << c.expression.substr(0, 80);
    EXPECT_EQ(message->payload, c.payload) << c.expression.substr(0, 80);
  }
}

TEST_F(CommandMessageParser, RejectsEveryOtherShapeWithAReason) {
  const std::string shape = "Malformed command message: expected an object with a command and a payload";
  struct Case {
    std::string expression;
    std::string message;
  };
  // Anything but a plain object is a shape error, arrays and functions included. A command getter
  // that throws is reported as "not a string". The name limit counts UTF-8 bytes: 129 two-byte
  // characters make 258 bytes. One "x" more than the largest accepted payload gives 1048577 bytes.
  // A cycle, a BigInt, a function, a symbol or a throwing toJSON all count as not JSON data.
  const Case cases[] = {
      {"42", shape},
      {R"("greet")", shape},
      {"null", shape},
      {"undefined", shape},
      {"true", shape},
      {R"([{"command": "greet"}])", shape},
      {"() => 1", shape},
      {"{}", "Malformed command message: the message has no command"},
      {R"({"payload": 1})", "Malformed command message: the message has no command"},
      {R"({"command": "greet", "extra": 1})", "Malformed command message: unexpected property in the message"},
      {R"({"command": 1})", "Malformed command message: the command name is not a string"},
      {R"({"command": null})", "Malformed command message: the command name is not a string"},
      {R"({"command": ["greet"]})", "Malformed command message: the command name is not a string"},
      {R"({"command": ""})", "Malformed command message: the command name is empty"},
      {R"({"command": "a".repeat(257)})", "Malformed command message: the command name is longer than 256 bytes"},
      // 129 characters of two bytes each.
      {R"({"command": "\u00e9".repeat(129)})", "Malformed command message: the command name is longer than 256 bytes"},
      {R"({"command": "a\u0000b"})", "Malformed command message: the command name contains a control character"},
      {R"({"command": "a\nb"})", "Malformed command message: the command name contains a control character"},
      {R"({"command": "a\u007fb"})", "Malformed command message: the command name contains a control character"},
      {R"({"command": "g", "payload": "x".repeat(1024 * 1024 - 1)})",
       "Malformed command message: the payload is larger than 1048576 bytes"},
      {R"({"command": "g", "payload": (() => { const o = {}; o.self = o; return o; })()})",
       "Malformed command message: the payload is not JSON data"},
      {R"({"command": "g", "payload": 10n})", "Malformed command message: the payload is not JSON data"},
      {R"({"command": "g", "payload": () => 1})", "Malformed command message: the payload is not JSON data"},
      {R"({"command": "g", "payload": Symbol("s")})", "Malformed command message: the payload is not JSON data"},
      {R"({"command": "g", "payload": {toJSON() { throw new Error("no"); }}})",
       "Malformed command message: the payload is not JSON data"},
      {R"({get command() { throw new Error("no"); }})", "Malformed command message: the command name is not a string"},
  };
  for (const auto& c : cases) EXPECT_EQ(rejection(c.expression), c.message) << c.expression.substr(0, 80);
}

// The cases cover a lone low half between letters, a high half at the end, a lone high half, and a
// low half followed by a high one; each must be refused outright.
TEST_F(CommandMessageParser, ALoneSurrogateIsRefusedNotCutShort) {
  // The engine's UTF-8 conversion stops at a lone surrogate: "a\udc00b" must never read as "a".
  for (const char* name : {R"("a\udc00b")", R"("greet\ud83d")", R"("\ud800")", R"("\udfff\ud800")"})
    EXPECT_EQ(rejection(std::string(R"({"command": )") + name + "}"),
              "Malformed command message: the command name is not UTF-8 text")
        << name;
  // A well-formed pair is one character.
  const auto parsed = parse(R"({"command": "smile\ud83d\ude00"})");
  // The valid pair must come through as one UTF-8 character after "smile", not be refused like the
  // lone halves above.
  ASSERT_TRUE(std::holds_alternative<CommandMessage>(parsed));
  EXPECT_EQ(std::get<CommandMessage>(parsed).command, "smile\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace quorvin::shell::gtk
