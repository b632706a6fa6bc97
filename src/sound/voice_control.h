#pragma once

namespace vellum {

struct SoundContext;

// Stops the playing voice.
void StopVoice(SoundContext& context);

}  // namespace vellum
