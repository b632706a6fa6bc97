#pragma once

namespace vellum {

struct EngineState;

// Timer tick: when the mouse moved onto another control, reset the hover highlight.
void QuickButtonHoverTick(EngineState& state);
// Draws the quick buttons and the auto-speed gauge over BackBuffer.
void RedrawQuickButtonLayer(EngineState& state);

}  // namespace vellum
