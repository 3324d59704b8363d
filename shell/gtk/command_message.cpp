/*
 * Turns a message value from a page into a command name and JSON payload, or into the text the
 * page's call is rejected with. `parseCommandMessage` first requires a plain object whose keys are
 * only "command" and "payload", with "command" present. It then hands each property to a reader
 * with its own checks. An `ExceptionClearer` made on entry clears any pending exception in the
 * value's context at every return.
 */
#include "shell/gtk/command_message.h"

#include <algorithm>
#include <string_view>

#include "shell/gobject_owner.h"

namespace quorvin::shell::gtk {
namespace {

using namespace std::string_literals;

// Example: the reason "the command name is empty" yields "Malformed command message: the command
// name is empty".
MalformedMessage malformed(std::string reason) { return MalformedMessage{"Malformed command message: " + reason}; }

// Serialising can throw (a cycle, a BigInt); the exception must not outlive this message.
class ExceptionClearer {
 public:
  explicit ExceptionClearer(JSCValue* value) : context_(jsc_value_get_context(value)) {}
  ~ExceptionClearer() { jsc_context_clear_exception(context_); }
  ExceptionClearer(const ExceptionClearer&) = delete;
  ExceptionClearer& operator=(const ExceptionClearer&) = delete;

 private:
  JSCContext* context_;
};

// C0 controls and DEL only; bytes from 0x80 up pass, so names in non-ASCII UTF-8 are allowed.
bool isControlCharacter(unsigned char c) { return c < 0x20 || c == 0x7F; }

// JavaScriptCore's conversion to UTF-8 stops at a lone surrogate, which would cut the name short.
bool isWellFormedText(JSCValue* value) {
  // The helper is evaluated in the message's own context. Any failure along the way, such as a
  // missing result or a non-boolean one, counts as not well formed.
  const auto check =
      GObjectOwner<JSCValue>::adopt(jsc_context_evaluate(jsc_value_get_context(value), "(s) => s.isWellFormed()", -1));
  if (!check || !jsc_value_is_function(check.get())) return false;
  const auto result =
      GObjectOwner<JSCValue>::adopt(jsc_value_function_call(check.get(), JSC_TYPE_VALUE, value, G_TYPE_NONE));
  return result && jsc_value_is_boolean(result.get()) && jsc_value_to_boolean(result.get());
}

std::variant<std::string, MalformedMessage> readCommandName(JSCValue* value) {
  if (!jsc_value_is_string(value)) return malformed("the command name is not a string");
  if (!isWellFormedText(value)) return malformed("the command name is not UTF-8 text");
  g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
  if (!bytes) return malformed("the command name is not text");
  // `g_bytes_get_data` can return null for empty data; the empty view then fails the emptiness
  // check.
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
  const std::string_view name(data ? data : "", size);
  if (name.empty()) return malformed("the command name is empty");
  // The limit counts bytes, not characters: 100 three-byte characters make 300 bytes and are
  // rejected.
  if (name.size() > maxCommandNameBytes)
    return malformed("the command name is longer than " + std::to_string(maxCommandNameBytes) + " bytes");
  if (std::ranges::any_of(name, [](char c) { return isControlCharacter(static_cast<unsigned char>(c)); }))
    return malformed("the command name contains a control character");
  if (!g_utf8_validate_len(name.data(), name.size(), nullptr)) return malformed("the command name is not UTF-8 text");
  return std::string(name);
}

std::variant<JsonText, MalformedMessage> readPayload(JSCValue* value) {
  // A message without a payload property also reads as undefined here, so both cases become
  // "null".
  if (jsc_value_is_undefined(value)) return "null"s;
  // An indent of 0 gives compact JSON, so the size limit applies to the compact text.
  g_autofree char* json = jsc_value_to_json(value, 0);
  if (!json) return malformed("the payload is not JSON data");
  const std::string_view text(json);
  // The limit is 1,048,576 bytes; a payload of exactly that size passes.
  if (text.size() > maxPayloadJsonBytes)
    return malformed("the payload is larger than " + std::to_string(maxPayloadJsonBytes) + " bytes");
  return JsonText(text);
}

}  // namespace

std::variant<CommandMessage, MalformedMessage> parseCommandMessage(JSCValue* message) {
  const ExceptionClearer clearer(message);
  // Arrays and functions are objects in JavaScript, so they are excluded explicitly.
  if (!jsc_value_is_object(message) || jsc_value_is_array(message) || jsc_value_is_function(message))
    return malformed("expected an object with a command and a payload");

  bool hasCommand = false;
  g_auto(GStrv) properties = jsc_value_object_enumerate_properties(message);
  // A null list, as for an object with no properties, ends the loop at once. Examples: {command:
  // "x", extra: 1} is rejected for the extra key, and {payload: 1} for lacking a command.
  for (char** property = properties; property && *property; ++property) {
    const std::string_view name(*property);
    if (name == "command")
      hasCommand = true;
    else if (name != "payload")
      return malformed("unexpected property in the message");
  }
  if (!hasCommand) return malformed("the message has no command");

  const auto commandValue = GObjectOwner<JSCValue>::adopt(jsc_value_object_get_property(message, "command"));
  auto command = readCommandName(commandValue.get());
  if (auto* failure = std::get_if<MalformedMessage>(&command)) return std::move(*failure);

  const auto payloadValue = GObjectOwner<JSCValue>::adopt(jsc_value_object_get_property(message, "payload"));
  auto payload = readPayload(payloadValue.get());
  if (auto* failure = std::get_if<MalformedMessage>(&payload)) return std::move(*failure);

  // Both variants are known to hold their success alternatives here, since failures returned
  // earlier.
  return CommandMessage{std::get<std::string>(std::move(command)), std::get<JsonText>(std::move(payload))};
}

}  // namespace quorvin::shell::gtk
