#include "sound/sound_output.h"

#include "core/engine_state.h"

namespace vellum {

void PollSound(EngineState&) {}

bool IsVoiceOrEffectPlaying(EngineState&) { return false; }

void DeferredMusicTick(EngineState&) {}

void StopMusic(EngineState&) {}

void ApplyVolumes(EngineState&) {}

}  // namespace vellum
