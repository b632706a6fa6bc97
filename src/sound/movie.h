#pragma once

namespace vellum {

struct EngineState;

// Timer tick of a playing movie's end countdown. True while a movie is
// running, so the tick does nothing else.
bool MovieTimerStep(EngineState& state);

}  // namespace vellum
