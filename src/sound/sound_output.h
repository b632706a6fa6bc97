#pragma once

namespace vellum {

struct SoundContext;

// Timer tick: poll the slots and stream the music.
void PollSound(SoundContext& context);
bool IsVoiceOrEffectPlaying(SoundContext& context);
// Timer tick of the deferred music start (3, 2, 1: started at 1).
void DeferredMusicTick(SoundContext& context);
void StopMusic(SoundContext& context);
void ApplyVolumes(SoundContext& context);

}  // namespace vellum
