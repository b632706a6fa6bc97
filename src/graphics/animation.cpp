#include "graphics/animation.h"

#include "core/engine_state.h"

namespace vellum {

void AdvanceBackgroundAnimation(EngineState&) {}

void EffectAnimationTick(EngineState&) {}

}  // namespace vellum
