/*
 * Timer-driven and whole-music helpers that pass the context's sound state on to the slot and
 * stream functions.
 */
#include "sound/sound_output.h"

#include "sound/sound_channels.h"
#include "sound/sound_context.h"
#include "sound/sound_playback.h"

namespace vellum {

void PollSound(SoundContext& context) {
    UpdateSound(context.sound);
    StreamTick(context);
}

bool IsVoiceOrEffectPlaying(SoundContext& context) {
    return IsSlotPlaying(context.sound, kSlotVoice) || IsSlotPlaying(context.sound, kSlotEffect);
}

void DeferredMusicTick(SoundContext& context) {
    DeferredMusicStart(context);
}

void StopMusic(SoundContext& context) {
    StopSlot(context.sound, kSlotMusic);
    StopSlot(context.sound, kSlotSecondMusic);
    // Clearing the stream and fadeStep makes SlotVolume hand the music slots the plain music
    // volume again.
    context.sound.music = MusicStream{};
    context.sound.fadeStep = 0;
}

void ApplyVolumes(SoundContext& context) {
    SyncSoundVolumes(context);
    ApplySoundVolumes(context.sound);
}

}  // namespace vellum
