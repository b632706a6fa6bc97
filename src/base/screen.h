#pragma once
#include <cstdint>

namespace vellum {

// What a screen did with the idle pass.
enum class IdleOutcome {
    PassOn,   // the screens below get the pass too
    Taken,    // the pass ends here; the frame still sleeps to its floor
    Paced,    // the pass ends here and the screen already slept (auto mode paces the script)
    Waiting,  // the pass ends here with nothing to do until an event or a timer tick
};

// One screen of the engine: the story itself, or a screen of the engine's
// own that covers it (backlog, prompt, configuration screen, a dialog, a
// movie, a choice menu, the gallery, ...). Screens sit on the core's screen
// stack; each event is offered top-down until a screen takes it, so a screen
// says "taken" (true) or lets the event fall through to the one below.
//
// A screen never opens or closes itself on the stack: it says whether it is
// open (from the run state it owns, which saves and loads carry), and the
// stack follows. Locking the menus, refreshing them and redrawing the quick
// buttons when a screen comes and goes is the stack's work, by what the
// screen declares here.
class Screen {
  public:
    virtual ~Screen() = default;

    // A name for logs and the state dump.
    virtual const char* Name() const = 0;
    // Whether the screen is open now. A run mode's base screen is open while
    // its run mode is; an overlay reads its own state.
    virtual bool IsOpen() const = 0;
    // The menus are disabled while the screen is open.
    virtual bool LocksMenus() const { return false; }
    // The quick buttons are drawn again when the screen closes (it covered
    // them, or they stood for it).
    virtual bool RedrawsButtonsOnClose() const { return false; }
    // The screen covers the whole stage and holds the 55 ms timer: nothing
    // below it ticks, not even the effect animation.
    virtual bool HoldsTimer() const { return false; }

    virtual IdleOutcome IdlePass(std::uint64_t passStartMs) {
        (void)passStartMs;
        return IdleOutcome::PassOn;
    }
    virtual bool TimerTick() { return false; }
    // The pointer is at the stage position the input recorded last.
    virtual bool ButtonDown(bool leftButton) {
        (void)leftButton;
        return false;
    }
    virtual bool ButtonUp(bool leftButton) {
        (void)leftButton;
        return false;
    }
    virtual bool PointerMoved(int x, int y) {
        (void)x, (void)y;
        return false;
    }
    // delta > 0 is the wheel turned away from the player.
    virtual bool Wheel(int delta) {
        (void)delta;
        return false;
    }
    // A key pressed (platform key codes, Ctrl and Shift already exchanged
    // where the player asked for it).
    virtual bool KeyDown(int key) {
        (void)key;
        return false;
    }
    virtual bool KeyUp(int key) {
        (void)key;
        return false;
    }
    // A character typed (keys that type one: letters, Enter, Space,
    // Backspace, Escape).
    virtual bool KeyPress(char32_t character) {
        (void)character;
        return false;
    }
    // The window must be painted again: true when the screen showed its picture.
    virtual bool Paint() { return false; }
};

// A point on the 800 x 600 stage.
struct StagePoint {
    int x = 0, y = 0;
};

// What a screen may ask of the engine around it that only the core can do:
// the quick buttons belong to the story, and the stack decides when their
// hover resets. Screens get it when they are built, as lower layers get the
// EngineHost.
class ScreenHost {
  public:
    virtual ~ScreenHost() = default;
    // Where the pointer was last seen on the stage.
    virtual StagePoint Pointer() const = 0;
    // The quick button under the pointer lights up (with the button's own filters).
    virtual void QuickButtonsHover(int x, int y) = 0;
    // The button under the pointer runs; true when one was hit.
    virtual bool QuickButtonsTakeClick() = 0;
    // No button is under the pointer any more (a screen took the stage away).
    virtual void ResetQuickButtonHover() = 0;
};

}  // namespace vellum
