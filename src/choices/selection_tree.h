#pragma once

namespace vellum {

struct EngineState;

// Start-up: the selection tree script "seltree".
void ReadSelectionTree(EngineState& state);

}  // namespace vellum
