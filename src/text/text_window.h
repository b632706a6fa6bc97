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
// Start-up: the name plates, the text window pictures (tinted with the
// player's colour and opacity) and the click-wait icon.
void LoadTextWindowPictures(EngineState& state);
// A new game: the text window counts as hidden.
void ResetTextWindow(EngineState& state);

}  // namespace vellum
