/*
 * Forwards the player's input and the map's idle pass to the selection-tree and map-control code
 * through state.mapScreensContext, and runs the decision on the open tree.
 */
#include "core/map_screen_routing.h"

#include "choices/choice_decision.h"
#include "choices/map_control.h"
#include "choices/selection_tree.h"
#include "core/engine_state.h"
#include "sound/sound_channels.h"

namespace vellum {

namespace {

constexpr int kClickDebouncePasses = 5;

}  // namespace

void InstallMapScreens(EngineState& state) {
    InstallDatePanel(state.mapScreensContext);
}

void LoadMapScreenData(EngineState& state) {
    ReadSelectionTreeFile(state.mapScreensContext);
    LoadMapControlData(state.mapScreensContext);
}

bool SelectionTreeTakesClick(EngineState& state, bool left) {
    RunState& run = state.run;
    if (run.InteractionKind != kInteractionSelectionTree) return false;
    // The right button decides at once. A left click decides only while ClickDebounce is 0, and
    // every left click sets it to kClickDebouncePasses, so a left click while it is above 0
    // decides nothing.
    if (!left) {
        SelectionTreeDecide(state);
        return true;
    }
    if (run.ClickDebounce == 0) SelectionTreeDecide(state);
    run.ClickDebounce = kClickDebouncePasses;
    return true;
}

void SelectionTreeDecide(EngineState& state) {
    // Every menu's decision step runs first, even with nothing under the
    // pointer: the decision sound and the route's record.
    PlayDecisionAndRecord(state.choicesContext, state.mapScreens.tree.open.hovered);
    TreeChoose(state.mapScreensContext);
}

void MapScreensPointerMoved(EngineState& state, int x, int y) {
    const RunState& run = state.run;
    // Moves outside the map screen, or in play without an open tree, are ignored.
    if (run.RunMode == kRunMapControl)
        MapHover(state.mapScreensContext, x, y);
    else if (run.RunMode == kRunScript && run.InteractionKind == kInteractionSelectionTree)
        TreeHover(state.mapScreensContext, x, y);
}

bool MapIdle(EngineState& state, std::uint64_t) {
    // The pointer is the position last stored in state.input; the pass start time is unused and
    // the result is always false.
    MapIdlePass(state.mapScreensContext, state.input.mouseX, state.input.mouseY);
    return false;
}

void MapMouseDown(EngineState& state, bool left) {
    MapClick(state.mapScreensContext, left);
}

}  // namespace vellum
