/*
 * Turns a gate decision into the page's answer by visiting the decision variant; every one of the
 * four cases ends in a rejection, so no answer ever resolves.
 */
#include "shell/access/command_answer.h"

namespace quorvin::shell {
namespace {

CommandAnswer notFound(const std::string& command) { return CommandRejected{"Command " + command + " not found"}; }

struct Answering {
  CommandAnswer operator()(const CommandRefused& refused) const { return CommandRejected{refused.message}; }
  // The command here is the part after the group, so "plugin:window/close" is answered "Command
  // close not found".
  CommandAnswer operator()(const PassedToBuiltinGroup& passed) const { return notFound(passed.command); }
  CommandAnswer operator()(const PassedToChannelFetch&) const { return CommandRejected{"Channel data not found"}; }
  CommandAnswer operator()(const PassedToApplication& passed) const { return notFound(passed.command); }
};

}  // namespace

CommandAnswer answerCommand(const GateDecision& decision) { return std::visit(Answering{}, decision); }

}  // namespace quorvin::shell
