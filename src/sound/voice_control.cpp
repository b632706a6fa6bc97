#include "sound/voice_control.h"

#include "core/engine_state.h"
#include "sound/sound_playback.h"

namespace vellum {

void StopVoice(EngineState& state) {
    StopSlot(state.sound, kSlotVoice);
}

}  // namespace vellum
