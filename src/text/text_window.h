#pragma once

namespace vellum {

struct TextContext;

// The translucent text window over the stage: its picture, composition,
// opening and closing fades, the name plate and the click-wait icon.

// Timer tick: the click-wait icon's next frame.
void AnimateClickWaitIcon(TextContext& context);
// Removes the click-wait icon from the window (a click ended the wait).
void EraseClickWaitIcon(TextContext& context);
bool TextWindowShown(const TextContext& context);
// A click ended a same-page wait: the click-wait icon goes.
void EndSamePageWait(TextContext& context);
// Composes the text window over the new stage: the window picture blended
// over Stage (normal layout) or the dimmed TextBackdrop (full-screen layout),
// and the plate and speed-gauge backgrounds. Draws nothing; the caller has
// already laid Stage into BackBuffer (RebuildBackBuffer).
void ComposeTextWindow(TextContext& context);
// Marks the composed window invalid: it is blended again at the next compose.
void InvalidateComposedWindow(TextContext& context);
// Copies the composed window into BackBuffer at the window's origin.
void DrawComposedWindow(TextContext& context);
// Draws the text of the page again.
void RedrawPage(TextContext& context);
// Start-up: the name plates, the text window pictures (tinted with the
// player's colour and opacity) and the click-wait icon.
void LoadTextWindowPictures(TextContext& context);
// A new game: the text window counts as hidden.
void ResetTextWindow(TextContext& context);

// The window's top-left corner on the stage for the current position (S079).
struct WindowOrigin {
    int x = 0, y = 0;
};
WindowOrigin TextWindowOrigin(const TextContext& context);

// `win_open`: shows the window with a fade-in (none while skipping).
void OpenTextWindow(TextContext& context);
// `win_close`: removes the window with a fade-out (none while skipping).
void CloseTextWindow(TextContext& context);
// A page clear: draws the empty window, or puts its picture back, without
// the normal layout's fade. The page arrays are already empty.
void ShowPage(TextContext& context);
// The quick buttons' window-height toggle: position 0 <-> 1, and the stage is
// shown again with the window at its new height.
void ToggleTextWindowPosition(TextContext& context);

}  // namespace vellum
