#include "sound/sound_output.h"

#include "core/engine_state.h"
#include "sound/sound_channels.h"
#include "sound/sound_playback.h"

namespace vellum {

void PollSound(EngineState& state) {
    UpdateSound(state.sound);
    StreamTick(state);
}

bool IsVoiceOrEffectPlaying(EngineState& state) {
    return IsSlotPlaying(state.sound, kSlotVoice) || IsSlotPlaying(state.sound, kSlotEffect);
}

void DeferredMusicTick(EngineState& state) {
    DeferredMusicStart(state);
}

void StopMusic(EngineState& state) {
    StopSlot(state.sound, kSlotMusic);
    StopSlot(state.sound, kSlotSecondMusic);
    state.sound.music = MusicStream{};
    state.sound.fadeStep = 0;
}

void ApplyVolumes(EngineState& state) {
    SyncSoundVolumes(state);
    ApplySoundVolumes(state.sound);
}

}  // namespace vellum
