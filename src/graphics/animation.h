#pragma once

namespace vellum {

struct EngineState;

// Idle pass: advance a running background animation by one position.
void AdvanceBackgroundAnimation(EngineState& state);
// Timer tick of the effect animations.
void EffectAnimationTick(EngineState& state);
// Start-up: the object sprites.
void PrepareObjectSprites(EngineState& state);
bool BackgroundAnimationRunning(const EngineState& state);
// Each frame of a running background animation gets the picture of the area
// under the text window.
void CopyUnderWindowIntoAnimationFrames(EngineState& state);
// Puts the saved background of an active emotion icon back and deactivates it.
void RestoreManpuBackground(EngineState& state);

}  // namespace vellum
