/*
 * Stops the voice slot; nothing happens while sound is unavailable.
 */
#include "sound/voice_control.h"

#include "sound/sound_context.h"
#include "sound/sound_playback.h"

namespace vellum {

void StopVoice(SoundContext& context) {
    StopSlot(context.sound, kSlotVoice);
}

}  // namespace vellum
