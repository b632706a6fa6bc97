#pragma once

namespace vellum {

struct EngineState;

// Idle pass while the backlog screen is open.
void BacklogTick(EngineState& state);

}  // namespace vellum
