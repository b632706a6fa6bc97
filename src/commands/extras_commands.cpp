#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "core/viewer_routing.h"

namespace vellum {

void RegisterViewerCommands(EngineState& state) {
    // The script waits at the `viewer` line until the view is left with EXIT.
    state.commands.Register(CommandId::Viewer, [&state](const CommandInvocation& c) {
        StopAtDecisionPoint(state, true);
        OpenViewer(state, c.argument);
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
