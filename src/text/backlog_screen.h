#pragma once
#include <cstdint>

#include "base/screen.h"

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

// The player closes the screen (the right button, Backspace): the backlog
// quick button goes dark too.
void CloseBacklogByPlayer(TextContext& context);

// The backlog screen on the screen stack: it covers the story and takes
// every button, key and wheel turn; Backspace or the right button close it.
class BacklogScreen final : public Screen {
  public:
    BacklogScreen(TextContext& context, ScreenHost& host) : context_(context), host_(host) {}
    const char* Name() const override { return "backlog"; }
    bool IsOpen() const override;
    bool LocksMenus() const override { return true; }
    bool RedrawsButtonsOnClose() const override { return true; }
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    // The story's clocks wait while the screen is open.
    bool TimerTick() override { return true; }
    bool ButtonDown(bool leftButton) override;
    bool ButtonUp(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int delta) override;
    bool KeyDown(int) override { return true; }
    // Letting Ctrl go here does not end skipping.
    bool KeyUp(int) override { return true; }
    bool KeyPress(char32_t character) override;

  private:
    TextContext& context_;
    ScreenHost& host_;
};

// The largest scroll offset: how many closed lines do not fit, never negative.
int BacklogScrollRange(const TextContext& context);

}  // namespace vellum
