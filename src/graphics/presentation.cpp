#include "graphics/presentation.h"

#include "choices/map_control.h"
#include "core/engine_state.h"
#include "graphics/animation.h"
#include "graphics/stage_layers.h"
#include "graphics/transitions.h"
#include "menus/quick_buttons.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// In the full-screen text layout a changed background is first shown on its
// own, then the dimmed backdrop with the page slides in over it (kind 6).
int presentBackgroundFirst(EngineState& state, int kind) {
    const int mode = state.vars.S(9);
    const bool changed = state.surfaces.backgroundChanged;
    if (!(mode == 2 || (mode == 1 && changed))) return kind;
    if (mode == 1) state.surfaces.backgroundChanged = false;
    state.surfaces.BackBuffer = state.surfaces.Stage;
    RunTransition(state, kind);
    state.surfaces.PreviousFrame = state.surfaces.BackBuffer;
    return 6;
}

}  // namespace

void ShowStage(EngineState& state, int kind) {
    if (kind == 0) return;
    state.run.Busy = true;
    state.surfaces.PreviousFrame = state.surfaces.BackBuffer;
    ComposeStage(state);
    ApplyStageEffect(state);
    if (FullScreenTextLayout(state)) kind = presentBackgroundFirst(state, kind);
    RebuildBackBuffer(state);
    RunTransition(state, kind);
}

void RebuildBackBuffer(EngineState& state) {
    RestoreManpuBackground(state);
    if (FullScreenTextLayout(state)) {
        InvalidateComposedWindow(state);
    } else if (BackgroundAnimationRunning(state)) {
        CopyUnderWindowIntoAnimationFrames(state);
    } else {
        state.surfaces.BackBuffer = state.surfaces.Stage;
    }
    ComposeTextWindow(state);
    PresentTextLayer(state);
}

void PresentTextLayer(EngineState& state) {
    if (TextWindowShown(state)) {
        if (FullScreenTextLayout(state))
            state.surfaces.BackBuffer = state.surfaces.TextBackdrop;
        else
            DrawComposedWindow(state);
        RedrawQuickButtonLayer(state);
        RedrawPage(state);
    }
    if (state.run.RunMode == kRunScript && state.vars.S(4) != 0 && !FullScreenTextLayout(state))
        DrawDatePanel(state);
}

}  // namespace vellum
