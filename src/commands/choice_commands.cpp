#include "choices/choice_menu.h"
#include "choices/click_map.h"
#include "choices/switch_command.h"
#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "script/expression_evaluator.h"

namespace vellum {

// Each ends the step: the menu and the map hold the script until the
// player decides, and `switch` has moved the read position.
void RegisterChoiceCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Select, [&state](const CommandInvocation& c) {
        const int preset = c.argument.empty() ? 0 : Evaluate(state, c.argument);
        // A menu answered in advance lets skip and auto mode run on.
        if (preset == 0) StopAtDecisionPoint(state, false);
        state.script.needLine = true;
        OpenChoiceMenu(state, preset, state.input.mouseX, state.input.mouseY);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Clickmap, [&state](const CommandInvocation& c) {
        StopAtDecisionPoint(state, false);
        state.script.needLine = true;
        OpenClickMap(state, c.argument, state.input.mouseX, state.input.mouseY);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Switch, [&state](const CommandInvocation& c) {
        RunSwitch(state, c.argument);
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
