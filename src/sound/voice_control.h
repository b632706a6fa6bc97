#pragma once

namespace vellum {

struct EngineState;

// Stops the playing voice.
void StopVoice(EngineState& state);

}  // namespace vellum
