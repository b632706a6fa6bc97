#pragma once

namespace vellum {

struct EngineState;

// Timer tick: poll the slots and stream the music.
void PollSound(EngineState& state);
bool IsVoiceOrEffectPlaying(EngineState& state);
// Timer tick of the deferred music start (3, 2, 1: started at 1).
void DeferredMusicTick(EngineState& state);
void StopMusic(EngineState& state);
void ApplyVolumes(EngineState& state);

}  // namespace vellum
