/*
 * Registers `roll` and `sroll`, which trim their argument to a script name and play a staff roll
 * inside the command; only `roll` first stops skip and auto mode, whatever the settings.
 */
#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "extras/roll_player.h"
#include "extras/sroll_player.h"

namespace vellum {
namespace {

// Leading blanks and tabs and trailing blanks, tabs and CR are cut, so " end\r" gives "end"; an
// argument that is all blanks gives an empty name.
std::string_view RollScriptName(std::string_view argument) {
    const std::size_t first = argument.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = argument.find_last_not_of(" \t\r");
    return argument.substr(first, last - first + 1);
}

}  // namespace

// Both rolls play inside the command; the story goes on with the next step.
void RegisterRollCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Roll, [&state](const CommandInvocation& c) {
        StopAtDecisionPoint(state, true);
        RollPlay(state.staffRollContext, RollScriptName(c.argument));
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Sroll, [&state](const CommandInvocation& c) {
        SrollPlay(state.staffRollContext, RollScriptName(c.argument));
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
