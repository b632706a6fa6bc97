#pragma once

namespace vellum {

struct EngineState;

// Timer tick of the recollection screen.
void RecollectionTimerStep(EngineState& state);

}  // namespace vellum
