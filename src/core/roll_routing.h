#pragma once
#include <cstdint>

namespace vellum {

struct EngineState;

// The staff roll's row of the run-mode table (RunMode 3): the frame loop and
// the timer turn the second player's page renderer, a click stops it.
bool StaffRollIdle(EngineState& state, std::uint64_t passStartMs);
void StaffRollTimer(EngineState& state);
void StaffRollMouseDown(EngineState& state, bool left);

}  // namespace vellum
