#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "extras/viewer.h"

namespace vellum {

void RegisterViewerCommands(EngineState& state) {
    // The script waits at the `viewer` line until the view is left with EXIT.
    state.commands.Register(CommandId::Viewer, [&state](const CommandInvocation& c) {
        StopAtDecisionPoint(state, true);
        // The view opens with no quick button under the pointer.
        if (OpenView(state.viewerContext, c.argument)) state.quickButtons.hoveredButton = kButtonNone;
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
