#pragma once
#include <cstdint>
#include <string_view>
#include "base/run_state.h"
#include "base/screen.h"

namespace vellum {

struct ChoicesContext;
struct VariableBanks;

// The string variable that names the game's own decision sound; while it is
// empty the decision plays "SSE01".
inline constexpr int kDecisionSoundVariable = 7;
// The string variable that names the sound a click map plays on a new region.
inline constexpr int kRegionHoverSoundVariable = 6;

// The decision sound: the game's own (string variable 7) or "SSE01".
std::string_view DecisionSoundName(const VariableBanks& vars);

// The first step of every decision (choice menu, click map, selection tree):
// the decision sound, then the decided number into the choice record while
// it records.
void PlayDecisionAndRecord(ChoicesContext& context, int choice);

// The script goes on at `position` after a decision: the click map's
// time-out is cleared, the `backto` mark (S010) too, and the interpreter
// fetches a new line at its next turn.
void ContinueAfterDecision(ChoicesContext& context, std::int32_t position);

// The player's decision on the open choice menu or click map (a left click,
// Enter or Z; on a click map also a right click). Nothing while nothing is
// under the pointer.
void Decide(ChoicesContext& context);

// The return to the title: an open standard-layout menu gives the screen
// before it back, a click map its pointer shape and time-out, and a replay
// goes on recording.
void CloseChoicesForTitle(ChoicesContext& context);

// Idle passes after a click during which the next click is not a decision.
inline constexpr int kClickDebouncePasses = 5;

// A left click on an open element decides once the debounce has run out;
// every left click starts the debounce again.
template <class DecideFn>
void DebouncedDecision(RunState& run, DecideFn decide) {
    if (run.ClickDebounce == 0) decide();
    run.ClickDebounce = kClickDebouncePasses;
}

// The open choice menu (InteractionKind 1, or 2 in the full-screen text
// layout) as the story offers it the player's input: a left click decides
// (the quick buttons see it too), the pointer lights a plate, Up and Down
// move the pointer between the plates of the window's menu.
class ChoiceMenuScreen final : public Screen {
  public:
    ChoiceMenuScreen(ChoicesContext& context, ScreenHost& host) : context_(context), host_(host) {}
    const char* Name() const override { return "choice menu"; }
    bool IsOpen() const override;
    bool TimerTick() override;
    bool ButtonDown(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int) override { return true; }
    bool KeyDown(int key) override;

  private:
    ChoicesContext& context_;
    ScreenHost& host_;
};

// The open click map (InteractionKind 4): either button decides, the
// pointer lights a region, the timer counts its time-out.
class ClickMapScreen final : public Screen {
  public:
    ClickMapScreen(ChoicesContext& context, ScreenHost& host) : context_(context), host_(host) {}
    const char* Name() const override { return "click map"; }
    bool IsOpen() const override;
    bool TimerTick() override;
    bool ButtonDown(bool leftButton) override;
    bool PointerMoved(int x, int y) override;
    bool Wheel(int) override { return true; }
    bool KeyDown(int key) override;

  private:
    ChoicesContext& context_;
    ScreenHost& host_;
};

}  // namespace vellum
