#include "graphics/presentation.h"

#include "core/engine_state.h"
#include "graphics/animation.h"
#include "graphics/stage_layers.h"
#include "graphics/transitions.h"
#include "text/text_window.h"
#include "menus/quick_buttons.h"
#include "choices/map_control.h"

namespace vellum {
namespace {

void copySurface(const Surface& from, Surface& to) {
    if (from.width() == to.width() && from.height() == to.height())
        std::copy(from.data(), from.data() + from.byteSize(), to.data());
}

bool fullScreenTextLayout(const EngineState& state) { return state.vars.S(160) != 0; }

// In the full-screen text layout a changed background is first shown on its
// own, then the dimmed backdrop with the page slides in over it (kind 6).
int presentBackgroundFirst(EngineState& state, int kind) {
    const int mode = state.vars.S(9);
    const bool changed = state.surfaces.backgroundChanged;
    if (!(mode == 2 || (mode == 1 && changed))) return kind;
    if (mode == 1) state.surfaces.backgroundChanged = false;
    copySurface(state.surfaces.Stage, state.surfaces.BackBuffer);
    RunTransition(state, kind);
    copySurface(state.surfaces.BackBuffer, state.surfaces.PreviousFrame);
    return 6;
}

}  // namespace

void ShowStage(EngineState& state, int kind) {
    if (kind == 0) return;
    state.run.Busy = true;
    copySurface(state.surfaces.BackBuffer, state.surfaces.PreviousFrame);
    ComposeStage(state);
    ApplyStageEffect(state);
    if (fullScreenTextLayout(state)) kind = presentBackgroundFirst(state, kind);
    RebuildBackBuffer(state);
    RunTransition(state, kind);
}

void RebuildBackBuffer(EngineState& state) {
    RestoreManpuBackground(state);
    if (fullScreenTextLayout(state)) {
        InvalidateComposedWindow(state);
    } else if (BackgroundAnimationRunning(state)) {
        CopyUnderWindowIntoAnimationFrames(state);
    } else {
        copySurface(state.surfaces.Stage, state.surfaces.BackBuffer);
    }
    ComposeTextWindow(state);
    PresentTextLayer(state);
}

void PresentTextLayer(EngineState& state) {
    if (TextWindowShown(state)) {
        if (fullScreenTextLayout(state)) copySurface(state.surfaces.TextBackdrop, state.surfaces.BackBuffer);
        else DrawComposedWindow(state);
        RedrawQuickButtonLayer(state);
        RedrawPage(state);
    }
    if (state.run.RunMode == kRunScript && state.vars.S(4) != 0 && !fullScreenTextLayout(state))
        DrawDatePanel(state);
}

}  // namespace vellum
