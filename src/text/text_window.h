#pragma once

namespace vellum {

struct EngineState;

// Timer tick: the click-wait icon's next frame.
void AnimateClickWaitIcon(EngineState& state);
bool TextWindowShown(const EngineState& state);
// A click ended a same-page wait: the click-wait icon goes.
void EndSamePageWait(EngineState& state);
// Composes the text window over the new stage.
void ComposeTextWindow(EngineState& state);
// Marks the composed window invalid (full-screen layout).
void InvalidateComposedWindow(EngineState& state);
// Copies the composed window into BackBuffer at the window's origin.
void DrawComposedWindow(EngineState& state);
// Draws the text of the page again.
void RedrawPage(EngineState& state);

}  // namespace vellum
