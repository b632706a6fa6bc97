#include "core/screen_stack.h"

#include "base/log.h"
#include "base/run_scopes.h"
#include "core/engine_state.h"
#include "core/menu_actions.h"
#include "core/play_modes.h"
#include "graphics/background_animation.h"
#include "graphics/manpu_icon.h"
#include "graphics/window_picture.h"
#include "menus/yes_no_prompt.h"
#include "platform/input_event.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "sound/sound_output.h"
#include "sound/voice_control.h"

namespace vellum {

void ScreenStack::Add(Screen& screen, ScreenLayer layer) {
    entries_.push_back({&screen, layer, false, false});
}

void ScreenStack::Follow() {
    // Never inside itself: the menus and the buttons are brought up to date
    // after the pass, and a screen that opens while they draw is followed by
    // the next call.
    if (following_) return;
    following_ = true;
    bool menusChanged = false, redrawButtons = false;
    for (Entry& entry : entries_) {
        const bool open = entry.screen->IsOpen();
        if (open == entry.open) continue;
        entry.open = open;
        if (open) {
            LogDebug(std::string("screen opened: ") + entry.screen->Name());
            entry.holdsLock = entry.screen->LocksMenus();
            if (entry.holdsLock) HoldMenuLock(run_);
            menusChanged = menusChanged || entry.holdsLock;
            continue;
        }
        LogDebug(std::string("screen closed: ") + entry.screen->Name());
        if (std::exchange(entry.holdsLock, false)) {
            ReleaseMenuLock(run_);
            menusChanged = true;
        }
        redrawButtons = redrawButtons || entry.screen->RedrawsButtonsOnClose();
    }
    following_ = false;
    if (menusChanged) listener_.MenusChanged();
    if (redrawButtons) listener_.RedrawQuickButtons();
}

Screen* ScreenStack::TimerHolder() const {
    for (const Entry& entry : entries_)
        if (entry.open && entry.screen->HoldsTimer()) return entry.screen;
    return nullptr;
}

std::vector<std::string> ScreenStack::OpenScreenNames() const {
    std::vector<std::string> names;
    for (const Entry& entry : entries_)
        if (entry.open) names.emplace_back(entry.screen->Name());
    return names;
}

// The rules below are the game's, in the game's order. Each dispatch brings
// the stack up to date before and after, so a screen the event opened or
// closed has its menus and buttons at once.
namespace {

// Brings the stack up to date now and again when the dispatch ends.
class Dispatch {
  public:
    explicit Dispatch(EngineState& state) : stack_(state.screenStack) { stack_.Follow(); }
    ~Dispatch() { stack_.Follow(); }
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

  private:
    ScreenStack& stack_;
};

constexpr int kButtonBarRows = 30;  // the full-screen button bar shows over the top rows

// The script's pending click action (S056), which the next click sets off.
// Returning to the title and jumping wait for the idle pass: here inside an
// effect they would pull the script from under it.
bool TakeClickAction(EngineState& state, bool left) {
    int& action = state.vars.S(kClickActionValue);
    RunState& run = state.run;
    if (action == kClickActionReturnToTitle && left) {
        run.HoldTicks = 0;
        StopVoice(state);
        if (run.EffectPumping) run.EffectInterrupt = kInterruptClick;
    } else if (action == kClickActionClosePrompt && left) {
        action = 0;
        ClosePrompt(state);
        return true;
    } else if (action != kClickActionJumpToLabel) {
        return false;
    }
    state.input.pendingClickAction = std::exchange(action, 0);
    return true;
}

int SwapCtrlShift(const EngineState& state, int key) {
    if (!state.input.CS_SWAP) return key;
    if (key == kKeyCtrl) return kKeyShift;
    if (key == kKeyShift) return kKeyCtrl;
    return key;
}

template <class Offer>
bool OfferTopDown(ScreenStack& stack, std::initializer_list<ScreenLayer> layers, Offer&& offer) {
    for (ScreenLayer layer : layers)
        if (stack.OfferTo(layer, offer)) return true;
    return false;
}

}  // namespace

void PBMouseDown(EngineState& state, bool left) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    RunState& run = state.run;
    auto down = [left](Screen& screen) { return screen.ButtonDown(left); };
    if (stack.OfferTo(ScreenLayer::Modal, down)) return;
    // The script's pending click action comes before anything on the stage.
    if (TakeClickAction(state, left)) return;
    // A running effect hears a click only as its interrupt; the voice stops with it.
    if (run.EffectPumping) {
        if (!state.input.CV_THROUGH) StopVoice(state);
        run.EffectInterrupt = kInterruptClick;
        return;
    }
    if (stack.OfferTo(ScreenLayer::Question, down)) return;
    if (left) state.menus.popupOpen = false;
    // While Busy (a transition, a save, a selection being drawn) nothing below hears it.
    if (run.Busy) return;
    if (stack.OfferTo(ScreenLayer::Covering, down)) return;
    // A left click stops the voice, except on a wait that keeps it, right
    // after another click, or when the player lets clicks through voices.
    if (left && run.WaitKind != kWaitClickKeepVoice && run.ClickDebounce < 3 && !state.input.CV_THROUGH)
        StopVoice(state);
    OfferTopDown(stack, {ScreenLayer::Overlay, ScreenLayer::Base}, down);
}

void PBMouseUp(EngineState& state, bool left) {
    Dispatch dispatch(state);
    OfferTopDown(state.screenStack,
                 {ScreenLayer::Modal, ScreenLayer::Covering, ScreenLayer::Overlay, ScreenLayer::Base},
                 [left](Screen& screen) { return screen.ButtonUp(left); });
}

void PBMouseMove(EngineState& state, int x, int y) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    auto move = [x, y](Screen& screen) { return screen.PointerMoved(x, y); };
    if (stack.OfferTo(ScreenLayer::Modal, move)) return;
    InputState& input = state.input;
    input.mouseX = x;
    input.mouseY = y;
    input.mouseMoved = true;
    input.pointerOnStage = true;
    if (state.run.Busy || state.run.EffectPumping) return;
    if (stack.OfferTo(ScreenLayer::Covering, move)) return;
    state.menus.buttonBarShown = state.screen.FullScreenMode && y < kButtonBarRows;
    OfferTopDown(stack, {ScreenLayer::Question, ScreenLayer::Overlay, ScreenLayer::Base}, move);
}

void PBMouseLeave(EngineState& state) {
    state.input.pointerOnStage = false;
    state.input.mouseMoved = true;
}

void FormMouseWheel(EngineState& state, int delta) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    InputState& input = state.input;
    auto turn = [delta](Screen& screen) { return screen.Wheel(delta); };
    if (stack.OfferTo(ScreenLayer::Modal, turn)) return;
    // A turn that comes while the last one is still being handled is dropped.
    if (input.wheelGuard) return;
    if (stack.OfferTo(ScreenLayer::Question, turn)) return;
    if (state.run.Busy) return;
    if (stack.OfferTo(ScreenLayer::Covering, turn)) return;
    // The wheel's screens would be drawn over frames the idle pass keeps replacing.
    if (state.animation.background.Running()) return;
    input.wheelGuard = true;
    OfferTopDown(stack, {ScreenLayer::Overlay, ScreenLayer::Base}, turn);
    input.wheelGuard = false;
}

void FormKeyDown(EngineState& state, int key) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    if (stack.OfferTo(ScreenLayer::Modal, [key](Screen& screen) { return screen.KeyDown(key); })) return;
    if (stack.OfferTo(ScreenLayer::Question, [key](Screen& screen) { return screen.KeyDown(key); })) return;
    if (state.run.EffectPumping || state.run.Busy) return;
    // The player may have exchanged Ctrl and Shift: every screen below sees them exchanged.
    key = SwapCtrlShift(state, key);
    OfferTopDown(stack, {ScreenLayer::Covering, ScreenLayer::Overlay, ScreenLayer::Base},
                 [key](Screen& screen) { return screen.KeyDown(key); });
}

void FormKeyUp(EngineState& state, int key) {
    Dispatch dispatch(state);
    if (OfferTopDown(state.screenStack,
                     {ScreenLayer::Modal, ScreenLayer::Question, ScreenLayer::Covering, ScreenLayer::Overlay,
                      ScreenLayer::Base},
                     [key](Screen& screen) { return screen.KeyUp(key); }))
        return;
    // Letting Ctrl go ends skipping, so holding Ctrl skips.
    if (SwapCtrlShift(state, key) != kKeyCtrl) return;
    state.vars.S(kSkipSourceValue) = 0;
    state.run.SkipMode = 0;
    if (state.run.RunMode == kRunScript && !state.run.Busy) RedrawQuickButtons(state, kRedrawWindow);
}

void FormKeyPress(EngineState& state, char32_t c) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    RunState& run = state.run;
    auto press = [c](Screen& screen) { return screen.KeyPress(c); };
    if (OfferTopDown(stack,
                     {ScreenLayer::Modal, ScreenLayer::Question, ScreenLayer::Covering, ScreenLayer::Overlay},
                     press))
        return;
    // The window's own keys. Z and Enter click where the pointer is and V
    // replays the last voice, even during an effect.
    if (c == U'z' || c == U'Z' || c == char32_t(kKeyEnter)) return PBMouseDown(state, true);
    if (c == U'v' || c == U'V') return PlaySystemSound(state, state.sound.lastVoice);
    if (run.EffectPumping || run.Busy) return;
    if (c == U'x' || c == U'X') return PBMouseDown(state, false);
    if (c == U'c' || c == U'C') return QueueMenuItem(state, MenuItemId::N26);
    if (c == char32_t(kKeyEscape)) state.menus.popupOpen = false;
    if (c == char32_t(kKeySpace)) ToggleAutoBySpace(state);
    stack.OfferTo(ScreenLayer::Base, press);
}

IdleOutcome ScreensIdlePass(EngineState& state, std::uint64_t t0) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    RunState& run = state.run;
    IdleOutcome outcome = IdleOutcome::PassOn;
    auto pass = [&outcome, t0](Screen& screen) {
        outcome = screen.IdlePass(t0);
        return outcome != IdleOutcome::PassOn;
    };
    // The modal screens first: the open dialog applies what the player did,
    // the movie shows its frames.
    if (stack.OfferTo(ScreenLayer::Modal, pass)) return outcome;
    // What the player chose or answered since the last pass runs now,
    // never inside an effect.
    if (!run.Busy && !run.EffectPumping) RunPendingActions(state);
    if (OfferTopDown(stack, {ScreenLayer::Question, ScreenLayer::Covering, ScreenLayer::Overlay}, pass))
        return outcome;
    stack.OfferTo(ScreenLayer::Base, pass);
    if (outcome == IdleOutcome::Paced) return outcome;
    // The pass reached the base screen: a background animation takes its step.
    if (!run.Busy && state.animation.background.Running()) {
        BackgroundAnimationIdleStep(state, run.IdleTicks);
        return IdleOutcome::Taken;
    }
    return outcome == IdleOutcome::Waiting && !run.Busy ? IdleOutcome::Waiting : IdleOutcome::Taken;
}

void ScreensTimerTick(EngineState& state) {
    Dispatch dispatch(state);
    ScreenStack& stack = state.screenStack;
    RunState& run = state.run;
    ++run.TimerTicks;
    PollSound(state);
    // The movie and the configuration screen hold the timer: nothing under
    // them moves, not even the effect animation.
    if (Screen* holder = stack.TimerHolder()) {
        holder->TimerTick();
        return;
    }
    ManpuTimerTick(state, run.TimerTicks);
    OfferTopDown(stack,
                 {ScreenLayer::Modal, ScreenLayer::Question, ScreenLayer::Covering, ScreenLayer::Overlay,
                  ScreenLayer::Base},
                 [](Screen& screen) { return screen.TimerTick(); });
}

void ScreensPaint(EngineState& state) {
    Dispatch dispatch(state);
    const bool painted = OfferTopDown(state.screenStack,
                                      {ScreenLayer::Modal, ScreenLayer::Question, ScreenLayer::Covering,
                                       ScreenLayer::Overlay, ScreenLayer::Base},
                                      [](Screen& screen) { return screen.Paint(); });
    if (!painted) ShowOnWindow(state, state.surfaces.BackBuffer);
    ApplyVolumes(state);
}

}  // namespace vellum
