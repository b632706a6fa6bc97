/*
 * Gives the animation entry points bodies that do nothing: each call returns at once, and
 * BackgroundAnimationRunning always reports false.
 */
#include "graphics/animation.h"

#include "core/engine_state.h"

namespace vellum {

void AdvanceBackgroundAnimation(EngineState&) {}

void EffectAnimationTick(EngineState&) {}

void PrepareObjectSprites(EngineState&) {}

bool BackgroundAnimationRunning(const EngineState&) { return false; }

void CopyUnderWindowIntoAnimationFrames(EngineState&) {}

void RestoreManpuBackground(EngineState&) {}

}  // namespace vellum
