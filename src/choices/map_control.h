#pragma once

namespace vellum {

struct EngineState;

// Idle pass of the map screen.
void MapControlTick(EngineState& state);

}  // namespace vellum
