/*
 * Skip and auto mode stop here; the quick buttons are redrawn only while the story script runs.
 */
#include "commands/decision_point.h"

#include "core/engine_state.h"
#include "core/play_modes.h"
#include "settings/script_settings_entry.h"

namespace vellum {

void StopAtDecisionPoint(EngineState& state, bool always) {
    if (!always && !BreakOnSelectEnabled(state.settings)) return;
    StopSkip(state);
    state.run.AutoSpeed = 0;
    if (state.run.RunMode == kRunScript) RedrawQuickButtons(state, kRedrawWindow);
}

}  // namespace vellum
