/*
 * Registers exitgame, which asks the main window to close and ends the current script step.
 */
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "core/main_window.h"

namespace vellum {

void RegisterWindowCommands(EngineState& state) {
    state.commands.Register(CommandId::Exitgame, [&state](const CommandInvocation&) {
        RequestClose(state);
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
