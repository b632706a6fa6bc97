#pragma once

namespace vellum {

struct EngineState;

// Idle pass of the picture and scene viewer.
void ViewerTick(EngineState& state);

}  // namespace vellum
