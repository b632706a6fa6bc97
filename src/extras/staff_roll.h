#pragma once

namespace vellum {

struct EngineState;

// Idle pass and timer tick of the staff roll.
void StaffRollTick(EngineState& state);
void StaffRollTimerStep(EngineState& state);
// The close prompt is up (true) or gone (false): the roll pauses meanwhile.
void StaffRollPromptShown(EngineState& state, bool shown);
// The player confirmed closing: the roll stops.
void StaffRollStop(EngineState& state);

}  // namespace vellum
