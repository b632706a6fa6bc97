#include "base/shift_jis.h"
#include "choices/map_control.h"
#include "choices/selection_tree.h"
#include "commands/decision_point.h"
#include "commands/register_commands.h"
#include "core/engine_state.h"
#include "graphics/window_picture.h"

namespace vellum {

// The story's two screens of choosing: each waits for the player, and the
// script goes on when the tree has called its target or the map has a
// character (a tree or map that cannot be answered lets it go on at once).
void RegisterMapScreenCommands(EngineState& state) {
    CommandRegistry& r = state.commands;
    r.Register(CommandId::Seltree, [&state](const CommandInvocation& c) {
        StopAtDecisionPoint(state, false);
        OpenTree(state, DecimalValue(c.argument));
        return CommandResult::EndStep;
    });
    // The map leaves the story's run mode first, so the decision point
    // does not redraw the quick buttons over it.
    r.Register(CommandId::Map, [&state](const CommandInvocation&) {
        OpenMap(state);
        StopAtDecisionPoint(state, false);
        return CommandResult::EndStep;
    });
    r.Register(CommandId::Chgprm, [&state](const CommandInvocation&) {
        ShowOnWindow(state, state.surfaces.BackBuffer);
        return CommandResult::EndStep;
    });
}

}  // namespace vellum
