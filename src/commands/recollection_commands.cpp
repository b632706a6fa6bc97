#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "extras/recollection_screen.h"

namespace vellum {

// `kaisou`: the recollection screen takes over (RunMode 8); the script goes
// on after this line when the player leaves it.
void RegisterRecollectionCommands(EngineState& state) {
    state.commands.Register(CommandId::Kaisou, [&state](const CommandInvocation&) {
        OpenRecollection(state.recollectionContext);
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
