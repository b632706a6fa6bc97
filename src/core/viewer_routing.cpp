/*
 * Passes the engine's start-up, viewer command, RunMode 6 idle pass and pointer events to the
 * viewer through state.viewerContext. It also clears the hovered quick button when a view opens or
 * a scene replay starts. It ends a scene replay only when ReplayContext shows that the viewer
 * started one; the menu's path also stops the voice and the looping effect.
 */
#include "core/viewer_routing.h"

#include "core/engine_state.h"
#include "extras/viewer.h"
#include "sound/sound_channels.h"
#include "sound/voice_control.h"

namespace vellum {

void LoadViewerLists(EngineState& state) {
    BuildViewerLists(state.viewerContext);
}

void OpenViewer(EngineState& state, std::string_view name) {
    // The hovered button is cleared only when OpenView reports that a view opened.
    if (OpenView(state.viewerContext, name)) state.quickButtons.hoveredButton = kButtonNone;
}

bool ViewerIdle(EngineState& state, std::uint64_t) {
    ViewTick(state.viewerContext);
    // Returns false on every pass.
    return false;
}

void ViewerMouseDown(EngineState& state, bool left) {
    ViewClick(state.viewerContext, left);
    // A scene replay starts with no quick button under the pointer.
    if (state.script.ReplayContext == kReplaySceneFromViewer) state.quickButtons.hoveredButton = kButtonNone;
}

void ViewerPointerMoved(EngineState& state, int x, int y) {
    ViewHover(state.viewerContext, x, y);
}

bool EndSceneReplayByScript(EngineState& state) {
    if (state.script.ReplayContext != kReplaySceneFromViewer) return false;
    EndSceneReplay(state.viewerContext);
    return true;
}

bool EndSceneReplayByMenu(EngineState& state) {
    if (state.script.ReplayContext != kReplaySceneFromViewer) return false;
    // The voice and the looping effect stop before the replay ends; EndSceneReplayByScript does
    // not stop them.
    StopVoice(state);
    StopLoopingEffect(state);
    EndSceneReplay(state.viewerContext);
    return true;
}

}  // namespace vellum
