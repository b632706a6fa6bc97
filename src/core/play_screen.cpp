/*
 * Runs the story screen and the hidden-window screen. The story's idle pass starts a pending game,
 * then stops while busy or waiting. Otherwise it counts down a held pause, steps the interpreter
 * and, in auto mode, sleeps to pace the script. The timer tick counts down waits and, while a wait
 * is pending, turns pages in auto mode or animates the click-wait icon. Clicks, wheel and keys go
 * to the first open element added with AddElement, and otherwise drive skip, auto, waits and the
 * right-button action.
 */
#include "core/play_screen.h"

#include "choices/choice_decision.h"
#include "core/engine_state.h"
#include "core/play_modes.h"
#include "core/startup.h"
#include "graphics/window_picture.h"
#include "menus/auto_gauge.h"
#include "platform/clock.h"
#include "platform/input_event.h"
#include "save/save_game.h"
#include "script/interpreter.h"
#include "script/system_values.h"
#include "sound/sound_output.h"
#include "sound/voice_control.h"
#include "text/text_flow.h"
#include "text/text_lines.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// While the background animation runs, the Left key, the player's key presses and the click-wait
// icon are held back.
bool BackgroundAnimationRuns(const EngineState& state) {
    return state.animation.background.Running();
}

}  // namespace

bool PlayScreen::IsOpen() const {
    return state_.run.RunMode == kRunScript;
}

Screen* PlayScreen::OpenElement() const {
    // Returns the first open element in the order AddElement added them, or null when none is
    // open; later elements are not asked.
    for (Screen* element : elements_)
        if (element->IsOpen()) return element;
    return nullptr;
}

IdleOutcome PlayScreen::IdlePass(std::uint64_t passStartMs) {
    RunState& run = state_.run;
    // A pending start takes the whole pass; the flag clears only after StartGame returns.
    if (run.StartPending) {
        StartGame(state_);
        run.StartPending = false;
        return IdleOutcome::Taken;
    }
    if (run.Busy) return IdleOutcome::Taken;
    state_.random.next();  // the sequence depends on how long the player idles
    if (run.QuitRequested) {
        // The flag is not cleared here, so the close request repeats on each pass. The pass
        // continues only while the window has not closed.
        state_.host.RequestClose();
        if (state_.window.closed) return IdleOutcome::Taken;
    }
    // While skipping, a new-page wait turns its page at once and every wait kind is cleared, so
    // the wait check below does not stop the script.
    if (run.SkipMode != 0) {
        if (IsNewPageWait(run.WaitKind)) StartNewPage(state_);
        run.WaitKind = kWaitNone;
    }
    // A click, a choice, a timed wait or a voice's end: what ends the wait
    // comes as an event or in a timer tick.
    if (run.InteractionKind != 0 || run.WaitTicks != 0 || run.WaitKind != 0 || run.WaitForVoice)
        return IdleOutcome::Waiting;
    // A negative HoldTicks holds until a click sets it to 0. A positive count drops by one per
    // pass: 3 holds three passes, and the fourth pass runs the script.
    if (run.HoldTicks != 0) {
        if (run.HoldTicks > 0) --run.HoldTicks;
        return IdleOutcome::Taken;
    }
    if (run.ScriptRunning) RunInterpreterStep(state_);
    if (run.AutoSpeed == 0) return IdleOutcome::Taken;
    // The sleep ends at passStartMs + 4 × speed + 15 ms, with the speed clamped against SPD_MAX.
    // Speed 5 gives 35 ms after the pass began, so a slow pass sleeps less.
    const int speed = ClampAutoSpeed(run.AutoSpeed, state_.definition.SPD_MAX);
    state_.platform.clock->SleepUntilMs(passStartMs + 4 * std::uint64_t(speed) + 15);
    return IdleOutcome::Paced;
}

// The pointer left the stage (or came back) since the last tick: the lit
// quick button goes out.
void PlayScreen::ResetHoverWhenPointerLeft() {
    InputState& input = state_.input;
    // std::exchange clears the moved flag whatever follows, so each movement is looked at once.
    // The hover resets only when the on-stage state actually changed.
    if (!std::exchange(input.mouseMoved, false)) return;
    if (input.pointerOnStage == input.pointerWasOnStage) return;
    input.pointerWasOnStage = input.pointerOnStage;
    ResetQuickButtonHover(state_.menusContext, state_.quickButtons);
}

void PlayScreen::StepAutoMode(bool soundPlaying) {
    RunState& run = state_.run;
    // AutoTicks drops by one per tick and is held at 1 while a voice or effect plays. The page
    // turns on the first tick that finds it at 0 with no sound. Starting from 2 with no sound, the
    // page turns two ticks later.
    if (run.AutoTicks == 0) {
        if (soundPlaying) run.AutoTicks = 1;
    } else {
        --run.AutoTicks;
        if (run.AutoTicks == 0 && soundPlaying) run.AutoTicks = 1;
    }
    if (run.AutoTicks != 0) return;
    // The page turns only while the text window shows, but the wait kind is cleared either way.
    if (IsNewPageWait(run.WaitKind) && TextWindowShown(state_)) StartNewPage(state_);
    run.WaitKind = kWaitNone;
}

bool PlayScreen::TimerTick() {
    RunState& run = state_.run;
    // Busy, or an open element that takes the tick, ends the whole tick.
    if (run.Busy) return true;
    if (Screen* element = OpenElement(); element && element->TimerTick()) return true;
    const bool soundPlaying = IsVoiceOrEffectPlaying(state_);
    // The wait for a voice ends on the first tick that finds no sound playing.
    if (!soundPlaying) run.WaitForVoice = false;
    // Each tick counts WaitTicks down by one and stops there, so hover, deferred music and auto
    // mode all wait until it reaches 0.
    if (run.WaitTicks != 0) {
        --run.WaitTicks;
        return true;
    }
    ResetHoverWhenPointerLeft();
    DeferredMusicTick(state_);
    // An open prompt holds the waits as Busy does: auto mode turns no page
    // under it, and the click-wait icon would draw over it.
    if (run.WaitKind == kWaitNone || run.Busy || run.DialogState != 0) return true;
    // In auto mode no click-wait icon is drawn.
    if (run.AutoSpeed != 0) {
        StepAutoMode(soundPlaying);
        return true;
    }
    // A background animation would paint over the icon at its next step.
    if (run.WaitKind != kWaitClickNoIcon && !BackgroundAnimationRuns(state_)) AnimateClickWaitIcon(state_);
    return true;
}

// Order of offers: the gauge (left only), a held pause, skip, the quick buttons, the open element,
// and last the wait or the right-button action.
bool PlayScreen::ButtonDown(bool left) {
    RunState& run = state_.run;
    const InputState& input = state_.input;
    if (left && GaugeTakesClick(state_.menusContext, state_.quickButtons, input.mouseX, input.mouseY))
        return true;
    Screen* element = OpenElement();
    // With no text delay, no element and no wait, a click makes the text appear at once and then
    // goes on to the steps below.
    if (!element && input.Delay == 0 && run.WaitKind == kWaitNone) run.InstantText = true;
    if (run.HoldTicks != 0) {
        // A held pause ends on any click, which sets the click value to 1; nothing else hears that
        // click.
        run.HoldTicks = 0;
        state_.vars.S(kClickValue) = 1;
        return true;
    }
    // While skipping, a click with no element open only stops skip.
    if (!element && run.SkipMode != 0) {
        StopSkip(state_);
        return true;
    }
    if (!element && left && state_.screenHost.QuickButtonsTakeClick()) return true;
    // The element keeps its own click debounce.
    if (element && element->ButtonDown(left)) return true;
    if (left)
        EndWait(state_);
    else
        RightButtonAction(state_);
    // The debounce is set only when the click reached the wait or the right-button action;
    // PBMouseDown stops the voice only while this counter is below 3.
    run.ClickDebounce = kClickDebouncePasses;
    return true;
}

// Any button release lets the quick buttons go, whichever button it was.
bool PlayScreen::ButtonUp(bool) {
    ReleaseQuickButtons(state_.menusContext, state_.quickButtons);
    return true;
}

bool PlayScreen::PointerMoved(int x, int y) {
    if (Screen* element = OpenElement()) return element->PointerMoved(x, y);
    // Hover is not updated while skip runs.
    if (state_.run.SkipMode == 0) state_.screenHost.QuickButtonsHover(x, y);
    return true;
}

bool PlayScreen::Wheel(int delta) {
    // An open element swallows the wheel here, and a delta of 0 does nothing.
    if (OpenElement() || delta == 0) return true;
    if (delta > 0) {
        WheelUpInPlay(state_);
        return true;
    }
    // Turning toward the player ends a wait, stopping the voice first unless clicks pass through
    // voices.
    if (!state_.input.CV_THROUGH) StopVoice(state_);
    EndWait(state_);
    return true;
}

bool PlayScreen::KeyDown(int key) {
    Screen* element = OpenElement();
    // Keys the element does not take still reach the switch, so Shift, Tab, Ctrl, Up and Down work
    // with an element open; only Left is held back then.
    if (element && element->KeyDown(key)) return true;
    switch (key) {
        case kKeyLeft:
            if (!element && !BackgroundAnimationRuns(state_)) EnterPageReview(state_);
            break;
        case kKeyShift:
            ToggleAutoByShift(state_);
            break;
        case kKeyTab:
            RightButtonAction(state_);
            break;
        case kKeyCtrl:
            ToggleSkipByCtrl(state_);
            break;
        case kKeyUp:
            QuickButtonKey(state_.menusContext, state_.quickButtons, state_.quickButtonActions,
                           kButtonWindowUp);
            break;
        case kKeyDown:
            QuickButtonKey(state_.menusContext, state_.quickButtons, state_.quickButtonActions,
                           kButtonWindowDown);
            break;
        default:
            break;
    }
    // Every key counts as taken, so no lower screen sees it.
    return true;
}

bool PlayScreen::KeyPress(char32_t c) {
    // W hides the window even while a background animation runs.
    if (c == U'w' || c == U'W') {
        HideTextWindow(state_);
        return true;
    }
    // The log and the save and load dialogs would be drawn over frames the
    // idle pass keeps replacing.
    if (BackgroundAnimationRuns(state_)) return true;
    if (c == char32_t(kKeyBackspace)) {
        OpenBacklogByPlayer(state_);
    } else if (c == U'l' || c == U'L') {
        // L queues the load item at a permission value up to 1. S queues the save item and Q saves
        // at once, and both need SavingAllowed.
        if (state_.vars.S(kSavePermissionValue) <= 1) QueueMenuItem(state_, MenuItemId::N20);
    } else if (c == U's' || c == U'S') {
        if (SavingAllowed(state_)) QueueMenuItem(state_, MenuItemId::N21);
    } else if ((c == U'q' || c == U'Q') && SavingAllowed(state_)) {
        QuickSave(state_);
    }
    return true;
}

bool HiddenWindowScreen::IsOpen() const {
    return state_.run.RunMode == kRunWindowHidden;
}

bool HiddenWindowScreen::ButtonDown(bool) {
    // Any button restores the window, and the click goes no further.
    RestoreTextWindow(state_);
    return true;
}

bool HiddenWindowScreen::KeyPress(char32_t c) {
    // Other characters are not taken, so lower screens may still use them.
    if (c != U'w' && c != U'W') return false;
    RestoreTextWindow(state_);
    return true;
}

bool HiddenWindowScreen::Paint() {
    // A repaint shows the stage alone while the window stays hidden.
    ShowOnWindow(state_, state_.surfaces.Stage);
    return true;
}

}  // namespace vellum
