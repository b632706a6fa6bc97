#pragma once

namespace vellum {

struct EngineState;

// Timer tick: when the mouse moved onto another control, reset the hover highlight.
void QuickButtonHoverTick(EngineState& state);

}  // namespace vellum
