#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/dialog_openers.h"
#include "core/engine_state.h"

namespace vellum {

// Each opens its dialog and ends the step; the story goes on with the next
// line once the dialog has closed.
void RegisterDialogCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Save, [&state](const CommandInvocation&) {
        StopAtDecisionPoint(state, false);
        OpenSaveLoadDialog(state, true);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Load, [&state](const CommandInvocation&) {
        StopAtDecisionPoint(state, false);
        OpenSaveLoadDialog(state, false);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Config, [&state](const CommandInvocation&) {
        OpenSettings(state);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Setname, [&state](const CommandInvocation&) {
        StopAtDecisionPoint(state, false);
        OpenNameEntry(state);
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
