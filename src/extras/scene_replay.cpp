/*
 * Decides how a replayed scene ends from the script's ReplayContext: the gallery value hands
 * control back to the viewer, the recollection value goes to its next scene or its screen, and 0
 * means no replay runs.
 */
#include "extras/scene_replay.h"

#include "extras/recollection_replay.h"
#include "extras/viewer.h"
#include "sound/sound_channels.h"
#include "sound/voice_control.h"

namespace vellum {
namespace {

// SceneReplayRunning counts any nonzero value, even one matching neither replay constant.
int ReplayContextOf(const SceneReplayContext& context) {
    const TextContext& text = context.recollection.text;
    return text.script.ReplayContext;
}

}  // namespace

bool SceneReplayRunning(const SceneReplayContext& context) {
    return ReplayContextOf(context) != 0;
}

bool EndReplayedSceneByScript(SceneReplayContext& context) {
    switch (ReplayContextOf(context)) {
        case kReplaySceneFromViewer:
            EndSceneReplay(context.viewer);
            return true;
        case kReplayRecollection:
            NextScene(context.recollection);
            return true;
        default:
            return false;
    }
}

void SceneReplayMenuItem(SceneReplayContext& context, bool nextScene) {
    const int replay = ReplayContextOf(context);
    SoundContext& sound = context.recollection;
    // The recollection's next-scene item returns before the effect check below and leaves a
    // looping effect playing.
    if (replay == kReplayRecollection && nextScene) {
        StopVoice(sound);
        NextScene(context.recollection);
        return;
    }
    // While an effect is pumping, the item returns without stopping anything.
    if (replay == 0 || context.recollection.text.run.EffectPumping) return;
    StopVoice(sound);
    StopLoopingEffect(sound);
    // Any nonzero context other than the gallery's ends through BackToScreen.
    if (replay == kReplaySceneFromViewer)
        EndSceneReplay(context.viewer);
    else
        BackToScreen(context.recollection);
}

}  // namespace vellum
