/*
 * Passes the engine's events for the recollection screen on to its own context, and decides what
 * ending a scene or choosing its menu items does. A click asking to rename a slot opens the slot
 * dialog with Busy set and the menus left unlocked.
 */
#include "core/recollection_routing.h"

#include "core/dialog_commands.h"
#include "core/engine_state.h"
#include "extras/recollection_replay.h"
#include "extras/recollection_screen.h"
#include "extras/recollection_slot_dialog.h"
#include "sound/sound_channels.h"
#include "sound/voice_control.h"

namespace vellum {

void InstallRecollectionScreen(EngineState& state) {
    InstallRecollection(state.recollectionContext);
}

void LoadRecollectionData(EngineState& state) {
    ReadRecollectionList(state.recollectionContext);
}

void OpenRecollectionScreen(EngineState& state) {
    OpenRecollection(state.recollectionContext);
}

// Always returns false: it never reports having slept.
bool RecollectionIdle(EngineState& state, std::uint64_t) {
    RecIdle(state.recollectionContext);
    return false;
}

void RecollectionTimer(EngineState& state) {
    RecTick(state.recollectionContext);
}

void RecollectionMouseDown(EngineState& state, bool left) {
    const auto request = RecClick(state.recollectionContext, left, state.input.mouseX, state.input.mouseY);
    // Only a rename request is acted on here; any other request result is dropped.
    if (request == RecollectionRequest::RenameSlot)
        OpenDialog(state, MakeRecollectionSlotDialog(state.recollectionContext),
                   DialogOptions{.busy = true, .menuLock = false});
}

void RecollectionMouseUp(EngineState& state, bool) {
    RecRelease(state.recollectionContext, state.input.mouseX, state.input.mouseY);
}

void RecollectionPointerMoved(EngineState& state, int x, int y) {
    RecHover(state.recollectionContext, x, y);
}

bool EndRecollectionScene(EngineState& state) {
    // Outside a recollection replay it does nothing and returns false.
    if (state.script.ReplayContext != kReplayRecollection) return false;
    NextScene(state.recollectionContext);
    return true;
}

void RecollectionMenuItem(EngineState& state, bool nextScene) {
    // Next scene stops the voice and moves on even while an effect is pumping.
    if (nextScene) {
        StopVoice(state);
        NextScene(state.recollectionContext);
        return;
    }
    // Leaving is ignored while an effect is pumping. Otherwise the voice and the looping effect
    // stop before the screen returns.
    if (state.run.EffectPumping) return;
    StopVoice(state);
    StopLoopingEffect(state);
    BackToScreen(state.recollectionContext);
}

}  // namespace vellum
