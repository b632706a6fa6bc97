#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"

namespace vellum {
namespace {

// Where a command stops skip and auto mode.
enum class Decision { None, IfBreakOnSelect, Always };

// Each ends as the finished command will: the screens and effects that end
// the step, and the decision points, stay as they are, so a game's flow is
// the same until they are built.
struct UnsupportedCommand {
    CommandId id;
    Decision decision;
    CommandResult result;
};

constexpr UnsupportedCommand kUnsupportedCommands[] = {
    {CommandId::Movie, Decision::None, CommandResult::Continue},
    {CommandId::Roll, Decision::Always, CommandResult::EndStep},
    {CommandId::Viewer, Decision::Always, CommandResult::EndStep},
    {CommandId::Sroll, Decision::None, CommandResult::EndStep},
};

}  // namespace

void RegisterUnsupportedCommands(EngineState& state) {
    for (const UnsupportedCommand& command : kUnsupportedCommands) {
        state.commands.RegisterUnsupported(command.id, [&state, command](const CommandInvocation&) {
            if (command.decision != Decision::None)
                StopAtDecisionPoint(state, command.decision == Decision::Always);
            return command.result;
        });
    }
}

}  // namespace vellum
