#pragma once

namespace vellum {

struct EngineState;

// Timer tick: when the mouse moved onto another control, reset the hover highlight.
void QuickButtonHoverTick(EngineState& state);
// A left click on the stage: true when it hit a quick button.
bool QuickButtonsTakeClick(EngineState& state);
// Redraws the quick buttons and the auto-speed gauge (mode 1: on the window too).
void RedrawQuickButtons(EngineState& state, int mode);
// Draws the quick buttons and the auto-speed gauge over BackBuffer.
void RedrawQuickButtonLayer(EngineState& state);

}  // namespace vellum
