#pragma once

namespace vellum {

struct EngineState;

// Idle pass: advance a running background animation by one position.
void AdvanceBackgroundAnimation(EngineState& state);
// Timer tick of the effect animations.
void EffectAnimationTick(EngineState& state);

}  // namespace vellum
