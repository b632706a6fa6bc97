#pragma once

namespace vellum {

struct TextContext;

// The backlog screen: the last closed lines over a darkened stage, a scroll
// bar, and an icon beside each voiced line that replays its voice. The
// caller sets and clears the menu lock and refreshes the menus.

// Opens the screen when the story controls allow it (S028); false otherwise.
bool OpenBacklogScreen(TextContext& context);
// Puts the kept picture back and frees the screen's pictures.
void CloseBacklogScreen(TextContext& context);

void BacklogMouseDown(TextContext& context, int x, int y);
void BacklogMouseUp(TextContext& context);
void BacklogMouseMove(TextContext& context, int x, int y);
// delta > 0 is a step away from the player: older text.
void BacklogWheel(TextContext& context, int delta);
// Each idle pass while the screen is open: a held button repeats.
void BacklogRepeatTick(TextContext& context);

// The largest scroll offset: how many closed lines do not fit, never negative.
int BacklogScrollRange(const TextContext& context);

}  // namespace vellum
