#pragma once

namespace vellum {

struct EngineState;

// A decision point: when `always` or the player's BreakonSelect setting
// holds, skip and auto mode stop.
void StopAtDecisionPoint(EngineState& state, bool always);

}  // namespace vellum
