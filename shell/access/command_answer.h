#pragma once

#include <string>
#include <variant>

#include "shell/access/command_gate.h"
#include "shell/access/text_map.h"

namespace quorvin::shell {

// What the page's call settles with: a value, or a rejection with this message.
struct CommandResolved {
  JsonText value;
};
struct CommandRejected {
  std::string message;
};
using CommandAnswer = std::variant<CommandResolved, CommandRejected>;

// Runs a command that the gate has decided on. No handler knows any command in this program: the
// built-in groups have none, the application defines none ("Command <name> not found", with the
// group left out of a built-in command's name), and no response channel ever holds data
// ("Channel data not found"). A refusal is answered with its own message.
CommandAnswer answerCommand(const GateDecision& decision);

}  // namespace quorvin::shell
