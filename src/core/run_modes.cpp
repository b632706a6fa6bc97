/*
 * Holds one route row per run mode and finds a mode's row by a linear search of the table.
 */
#include "core/run_modes.h"

#include "core/backlog_routing.h"
#include "core/engine_state.h"
#include "core/frame_loop.h"
#include "core/input.h"
#include "core/map_screen_routing.h"
#include "core/recollection_routing.h"
#include "core/roll_routing.h"
#include "core/viewer_routing.h"

namespace vellum {
namespace {

// Adapts RestoreTextWindow to the mouse-down signature; which button was pressed is ignored.
void RestoreOnClick(EngineState& state, bool) {
    RestoreTextWindow(state);
}

// clang-format off
const RunModeRoute kRoutes[] = {
    {kRunScript, ScriptIdlePass, ScriptTimerTick, ClickInPlay, ReleaseInPlay, WheelInPlay, KeyDownInPlay},
    {kRunWindowHidden, nullptr, nullptr, RestoreOnClick, nullptr, nullptr, nullptr},
    {kRunStaffRoll, StaffRollIdle, StaffRollTimer, StaffRollMouseDown, nullptr, nullptr, nullptr},
    {kRunMapControl, MapIdle, nullptr, MapMouseDown, nullptr, nullptr, nullptr},
    {kRunViewer, ViewerIdle, nullptr, ViewerMouseDown, nullptr, nullptr, nullptr},
    {kRunPageReview, nullptr, nullptr, ReviewMouseDown, nullptr, ReviewWheel, ReviewKeyDown},
    {kRunRecollection, RecollectionIdle, RecollectionTimer, RecollectionMouseDown, RecollectionMouseUp, nullptr, nullptr},
};
// clang-format on

}  // namespace

// Returns the first row whose mode matches. A mode without a row gets a static default route whose
// handlers are all null, so every event in that mode is ignored. The reference stays valid for the
// program's life.
const RunModeRoute& RouteOf(int runMode) {
    for (const RunModeRoute& route : kRoutes)
        if (route.mode == runMode) return route;
    static const RunModeRoute kNone{};
    return kNone;
}

}  // namespace vellum
