#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/screen.h"

namespace vellum {

struct EngineState;
struct RunState;

// How far down a screen sits. The game's rules for each kind of event
// (an effect's interrupt, Busy, the voice a click stops) apply between
// layers, so where a screen sits says which of them it sees first.
enum class ScreenLayer {
    Modal,     // an open dialog, the movie panel: above everything, they take the stage's input
    Question,  // the yes/no prompt, the panic picture: answered even while Busy
    Covering,  // the configuration screen: covers the stage, but waits while Busy
    Overlay,   // the backlog: over the story, out of reach of the window's keys
    Base,      // one per run mode: the story, the hidden window, the viewer, ...
};

// What the stack needs from the core when screens come and go.
class ScreenStackListener {
  public:
    virtual ~ScreenStackListener() = default;
    // The menu lock changed: recompute the menus and show them now.
    virtual void MenusChanged() = 0;
    // A screen that covered the quick buttons closed: draw them again.
    virtual void RedrawQuickButtons() = 0;
};

// The engine's screens in their fixed order, top first: the overlays, then
// one base screen per run mode. A screen says whether it is open (from the
// run state, which saves and loads carry); the stack follows that and keeps
// the open ones as its stack. A screen opening (pushed) or closing (popped)
// takes or gives back the menu lock and brings the quick buttons back, as
// the screen declares: no screen does that itself.
class ScreenStack {
  public:
    ScreenStack(RunState& run, ScreenStackListener& listener) : run_(run), listener_(listener) {}
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;

    // Registration, once when the engine is built, top first.
    void Add(Screen& screen, ScreenLayer layer);

    // Pushes the screens that opened and pops those that closed since the
    // last call.
    void Follow();

    // Offers an event to the open screens of `layer`, top-down, until one
    // takes it (`offer` returns true). True when one took it.
    template <class Offer>
    bool OfferTo(ScreenLayer layer, Offer&& offer) {
        for (Entry& entry : entries_)
            if (entry.layer == layer && entry.open && offer(*entry.screen)) return true;
        return false;
    }
    // The topmost open screen that holds the timer, or null.
    Screen* TimerHolder() const;
    // The open screens, top first, by name (the state dump).
    std::vector<std::string> OpenScreenNames() const;

  private:
    struct Entry {
        Screen* screen = nullptr;
        ScreenLayer layer = ScreenLayer::Base;
        bool open = false;
        bool holdsLock = false;
    };
    RunState& run_;
    ScreenStackListener& listener_;
    std::vector<Entry> entries_;
    bool following_ = false;
};

// The window's handlers: each kind of event goes through the rules the game
// requires, written down once in screen_stack.cpp, then to the screens.
void PBMouseDown(EngineState& state, bool leftButton);
void PBMouseUp(EngineState& state, bool leftButton);
void PBMouseMove(EngineState& state, int x, int y);
// The pointer left the stage (outside the window, or onto its menu bar).
void PBMouseLeave(EngineState& state);
void FormMouseWheel(EngineState& state, int delta);
void FormKeyDown(EngineState& state, int key);
void FormKeyUp(EngineState& state, int key);
void FormKeyPress(EngineState& state, char32_t character);
// One idle pass of the screens; Paced when a screen already slept.
IdleOutcome ScreensIdlePass(EngineState& state, std::uint64_t passStartMs);
// One 55 ms tick of the screens.
void ScreensTimerTick(EngineState& state);
// The window must be repainted: the top screen that has a picture of its
// own shows it, else the window picture.
void ScreensPaint(EngineState& state);

}  // namespace vellum
