#pragma once

#include <jsc/jsc.h>

#include <cstddef>
#include <string>
#include <variant>

#include "shell/access/text_map.h"

namespace quorvin::shell::gtk {

inline constexpr std::size_t maxCommandNameBytes = 256;
inline constexpr std::size_t maxPayloadJsonBytes = 1024 * 1024;

// A message on the command channel: {command: <name>, payload: <JSON data>}; a missing or
// undefined payload is null.
struct CommandMessage {
  std::string command;
  JsonText payload;
};

// Why a message was not taken; `message` is the whole text the page's call is rejected with.
struct MalformedMessage {
  std::string message;
};

// Reads a message as it arrived from the page. The command name must be UTF-8 text without
// control characters of 1 to maxCommandNameBytes bytes; the payload must serialise to JSON of at
// most maxPayloadJsonBytes bytes. Any other shape is malformed. Leaves no exception pending in
// the value's context.
std::variant<CommandMessage, MalformedMessage> parseCommandMessage(JSCValue* message);

}  // namespace quorvin::shell::gtk
