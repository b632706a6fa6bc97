/*
 * Builds a frame and presents it. ShowStage keeps the current back buffer as the previous frame,
 * composes the stage layers, applies the stage effect, rebuilds the back buffer with the text
 * window and runs the transition. The full-screen text layout takes its back buffer from the text
 * backdrop and can show a changed background on its own first. The normal layout copies the stage
 * in and lets the window draw over it.
 */
#include "graphics/presentation.h"
#include "base/run_scopes.h"

#include "graphics/background_animation.h"
#include "graphics/graphics_context.h"
#include "graphics/manpu_icon.h"
#include "graphics/stage_layers.h"
#include "graphics/transitions.h"
#include "script/system_values.h"

namespace vellum {
namespace {

// In the full-screen text layout a changed background is first shown on its
// own, then the dimmed backdrop with the page slides in over it (kind 6).
int PresentBackgroundFirst(GraphicsContext& context, int kind) {
    const int mode = context.vars.S(kFullScreenBackgroundValue);
    const bool changed = context.surfaces.backgroundChanged;
    // Mode 2 always shows the background first and mode 1 does so only after a change. Mode 1 with
    // an unchanged background keeps the caller's kind.
    if (!(mode == 2 || (mode == 1 && changed))) return kind;
    // Clearing the flag makes mode 1 skip this step until the background changes again.
    if (mode == 1) context.surfaces.backgroundChanged = false;
    context.surfaces.BackBuffer = context.surfaces.Stage;
    RunTransition(context, kind);
    // The background-only frame becomes the previous frame, so the kind 6 transition starts from
    // it.
    context.surfaces.PreviousFrame = context.surfaces.BackBuffer;
    return 6;
}

}  // namespace

void ShowStage(GraphicsContext& context, int kind) {
    // Kind 0 returns before composing, so nothing is drawn yet.
    if (kind == 0) return;
    BusyScope busy(context.run);
    context.surfaces.PreviousFrame = context.surfaces.BackBuffer;
    ComposeStage(context);
    ApplyStageEffect(context);
    if (FullScreenTextLayout(context.vars)) kind = PresentBackgroundFirst(context, kind);
    RebuildBackBuffer(context);
    RunTransition(context, kind);
}

void RebuildBackBuffer(GraphicsContext& context) {
    RemoveManpuIcon(context);
    TextWindowLayer* window = context.compositor.textWindow;
    if (FullScreenTextLayout(context.vars)) {
        // In the full-screen layout the back buffer is not replaced here; the window is
        // invalidated so that Compose redraws it.
        if (window) window->Invalidate();
    } else {
        context.surfaces.BackBuffer = context.surfaces.Stage;
    }
    if (window) window->Compose();
    PresentTextLayer(context);
    LayTextWindowIntoFrames(context);
}

void PresentTextLayer(GraphicsContext& context) {
    TextWindowLayer* window = context.compositor.textWindow;
    const bool fullScreen = FullScreenTextLayout(context.vars);
    if (window && window->Shown()) {
        if (fullScreen)
            context.surfaces.BackBuffer = context.surfaces.TextBackdrop;
        else
            window->Draw();
        for (const auto& paint : context.compositor.windowOverlays) paint();
        window->DrawPage();
    }
    // The stage overlays are drawn only while a script runs and only outside the full-screen
    // layout.
    if (context.run.RunMode == kRunScript && !fullScreen)
        for (const auto& paint : context.compositor.stageOverlays) paint();
}

}  // namespace vellum
