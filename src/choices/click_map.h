#pragma once

namespace vellum {

struct EngineState;

// Timer tick of an open click map's time-out.
void ClickMapTick(EngineState& state);

}  // namespace vellum
