#pragma once
#include <cstdint>
#include <vector>

#include "base/screen.h"

namespace vellum {

struct EngineState;

// The story itself, RunMode 0's screen: the interpreter runs in its idle
// pass, the timer counts its waits and turns its pages in auto mode, a click
// ends a wait. The interactive elements that open inside the story (choice
// menu, click map, selection tree) are screens of their own that the story
// offers the player's input at the points the game gives them: after the
// auto-speed gauge and a held `sleep` have had the click, before the
// story's own use of it.
class PlayScreen final : public Screen {
  public:
    explicit PlayScreen(EngineState& state) : state_(state) {}
    // An element that opens inside the story, asked in the order added.
    void AddElement(Screen& element) { elements_.push_back(&element); }

    const char* Name() const override { return "story"; }
    bool IsOpen() const override;
    IdleOutcome IdlePass(std::uint64_t passStartMs) override;
    bool TimerTick() override;
    bool ButtonDown(bool leftButton) override;
    bool ButtonUp(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int delta) override;
    bool KeyDown(int key) override;
    bool KeyPress(char32_t character) override;

  private:
    Screen* OpenElement() const;
    void StepAutoMode(bool soundPlaying);
    void ResetHoverWhenPointerLeft();

    EngineState& state_;
    std::vector<Screen*> elements_;
};

// RunMode 1: the text window is hidden and the stage shows alone; any click
// or W shows the window again.
class HiddenWindowScreen final : public Screen {
  public:
    explicit HiddenWindowScreen(EngineState& state) : state_(state) {}
    const char* Name() const override { return "hidden text window"; }
    bool IsOpen() const override;
    bool LocksMenus() const override { return true; }
    bool RedrawsButtonsOnClose() const override { return true; }
    bool ButtonDown(bool leftButton) override;
    bool KeyPress(char32_t character) override;
    bool Paint() override;

  private:
    EngineState& state_;
};

}  // namespace vellum
