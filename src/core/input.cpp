/*
 * Routes the player's mouse, wheel and key events to whatever currently owns input. RouteInput
 * gives everything to an open dialog first, then to a playing movie, then to the PB and Form
 * handlers. Those handlers check the run state in a fixed order (click actions, effects, prompt,
 * panic, Busy, configuration screen, backlog) before they hand off to the run mode's route. The
 * InPlay handlers serve the story: they end waits, feed choices and quick buttons, and toggle skip
 * and auto. Skip and auto live in RunState and in script values, and most changes to them redraw
 * the quick buttons.
 */
#include "core/input.h"

#include "base/log.h"
#include "core/backlog_routing.h"
#include "core/choice_routing.h"
#include "core/config_screen_routing.h"
#include "core/dialog_commands.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/map_screen_routing.h"
#include "core/menu_commands.h"
#include "core/movie_routing.h"
#include "core/quick_button_routing.h"
#include "core/recollection_routing.h"
#include "core/run_modes.h"
#include "core/viewer_routing.h"
#include "graphics/window_picture.h"
#include "menus/yes_no_prompt.h"
#include "platform/input_event.h"
#include "save/save_game.h"
#include "script/system_values.h"
#include "sound/sound_channels.h"
#include "sound/voice_control.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

// The full-screen button bar shows while the pointer is in the top rows.
constexpr int kButtonBarRows = 30;

// While a background animation plays, the wheel, page review, the log and
// the load and save keys wait: their screens would be drawn over frames that
// the idle pass keeps replacing.
bool BackgroundAnimationRuns(const EngineState& state) {
    return state.animation.background.Running();
}

// A click or wheel-down on a wait ends it.
void EndWait(EngineState& state) {
    RunState& run = state.run;
    // A new-page wait starts the next page and a same-page wait ends in place. Any other kind,
    // including none, only resets WaitKind.
    if (IsNewPageWait(run.WaitKind))
        StartNewPage(state);
    else if (run.WaitKind == kWaitClickSamePage)
        EndSamePageWait(state);
    run.WaitKind = kWaitNone;
}

// The script's pending click action (S056), which the next click sets off.
// Returning to the title and jumping wait for the idle pass: here inside an
// effect they would pull the script from under it.
bool TakeClickAction(EngineState& state, bool left) {
    // action refers to the script value itself, so clearing it here clears it for the script as
    // well.
    int& action = state.vars.S(kClickActionValue);
    RunState& run = state.run;
    // Return to title takes only the left button. It ends any hold, stops the voice and interrupts
    // a running effect, then falls through so it is stored as pending, like a jump.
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
    // Hands the action to the idle pass and resets the script value to 0 in one step.
    state.input.pendingClickAction = std::exchange(action, 0);
    return true;
}

void LeftClickInPlay(EngineState& state) {
    RunState& run = state.run;
    // With no interaction up, the click ends the wait. Otherwise a choice takes it only once
    // ClickDebounce has run down to 0, which is five idle passes after a debounced click.
    if (run.InteractionKind == kInteractionNone)
        EndWait(state);
    else if (run.ClickDebounce == 0)
        ChoiceTakesLeftClick(state);
}

}  // namespace

// Each step that takes the click returns before ClickDebounce is reset. Only clicks that reach the
// wait, the choice or the right-button action restart the five-pass debounce.
void ClickInPlay(EngineState& state, bool left) {
    RunState& run = state.run;
    if (left && GaugeTakesClick(state)) return;
    // InstantText is set before any later step can take the click. It needs Delay at 0 and neither
    // a wait nor an interaction.
    if (state.input.Delay == 0 && run.WaitKind == kWaitNone && run.InteractionKind == kInteractionNone)
        run.InstantText = true;
    // A hold is cut short and reported to the script through kClickValue; the click does nothing
    // else.
    if (run.HoldTicks != 0) {
        run.HoldTicks = 0;
        state.vars.S(kClickValue) = 1;
        return;
    }
    // While skipping, a click only stops the skip. When an interaction is up, the click goes on to
    // the interaction instead.
    if (run.SkipMode != 0 && run.InteractionKind == kInteractionNone) {
        StopSkip(state);
        return;
    }
    if (left && run.InteractionKind == kInteractionNone && QuickButtonsTakeClick(state)) return;
    if (SelectionTreeTakesClick(state, left)) return;
    if (left)
        LeftClickInPlay(state);
    else if (ChoiceTakesRightClick(state))
        return;
    else
        RightButtonAction(state);
    // AppIdle decrements this each pass, so choices ignore left clicks for the next five passes.
    run.ClickDebounce = 5;
}

namespace {

// With CS_SWAP set, Ctrl and Shift trade roles, so skip and auto follow the other key; every other
// key passes through unchanged.
int SwapCtrlShift(const EngineState& state, int key) {
    if (!state.input.CS_SWAP) return key;
    if (key == kKeyCtrl) return kKeyShift;
    if (key == kKeyShift) return kKeyCtrl;
    return key;
}

// Turning auto on restores the preferred speed, which falls back to 4 when it is outside
// 1..SPD_MAX (0, or 9 with SPD_MAX 8, both give 4). Turning auto off saves the current speed as
// preferred. Either way the skip source is cleared, and the auto source becomes 2 or 0.
void ToggleAutoByKey(EngineState& state) {
    RunState& run = state.run;
    int& preferred = state.vars.S(kPreferredAutoSpeedValue);
    if (run.AutoSpeed == 0) {
        state.vars.S(kAutoSourceValue) = 2;
        if (preferred < 1 || preferred > state.definition.SPD_MAX) preferred = 4;
        run.AutoSpeed = preferred;
    } else {
        state.vars.S(kAutoSourceValue) = 0;
        preferred = run.AutoSpeed;
        run.AutoSpeed = 0;
    }
    state.vars.S(kSkipSourceValue) = 0;
    RedrawQuickButtons(state, kRedrawWindow);
}

}  // namespace

// While a popup menu is open, a right click only closes it. Otherwise RC_MODE picks the action: 0
// popup, 1 hide the window, 2 skip, 3 auto, 4 panic screen. Other values do nothing.
void RightButtonAction(EngineState& state) {
    MenuState& menus = state.menus;
    if (menus.popupOpen) {
        menus.popupOpen = false;
        return;
    }
    switch (state.input.RC_MODE) {
        case 0:
            OpenPopupMenu(state);
            break;
        case 1:
            HideTextWindow(state);
            break;
        case 2:
            StartSkip(state);
            break;
        case 3:
            // This presets 5, so this path starts auto at 5 where StartAuto alone would use 4.
            if (state.vars.S(kPreferredAutoSpeedValue) == 0) state.vars.S(kPreferredAutoSpeedValue) = 5;
            StartAuto(state);
            break;
        case 4:
            ShowPanic(state);
            break;
        default:
            break;
    }
}

void HideTextWindow(EngineState& state) {
    // The window hides only in script run mode with the story-controls value nonzero. The current
    // back buffer is kept so RestoreTextWindow can put the same picture back, and the menus stay
    // locked until then.
    if (state.vars.S(kStoryControlsValue) == 0 || state.run.RunMode != kRunScript) return;
    state.run.MenuLock = true;
    state.input.keptBackBuffer = state.surfaces.BackBuffer;
    ShowOnWindow(state, state.surfaces.Stage);
    state.run.RunMode = kRunWindowHidden;
}

void RestoreTextWindow(EngineState& state) {
    // This undoes HideTextWindow: it shows the kept buffer, drops it by assigning an empty
    // Surface, returns to script mode and unlocks the menus.
    if (state.run.RunMode != kRunWindowHidden) return;
    ShowOnWindow(state, state.input.keptBackBuffer);
    state.input.keptBackBuffer = Surface();
    state.run.RunMode = kRunScript;
    state.run.MenuLock = false;
    RedrawQuickButtons(state, kRedrawWindow);
}

void RouteInput(EngineState& state, const InputEvent& event) {
    using T = InputEvent::Type;
    // An open dialog owns the keyboard, and the stage under it takes nothing.
    if (DialogOpen(state)) {
        if (event.type == T::KeyDown) QueueDialogKey(state, event.key);
        // Letting Ctrl go still ends the skipping it started.
        if (event.type == T::KeyUp) FormKeyUp(state, event.key);
        return;
    }
    // A playing movie may take the event; when it does, nothing below sees it.
    if (RouteMovieInput(state, event)) return;
    switch (event.type) {
        case T::MouseDown:
            // A press moves the pointer first, so the press handlers read the pointer at the
            // press; other buttons only move it.
            PBMouseMove(state, event.x, event.y);
            if (event.button == MouseButton::Left || event.button == MouseButton::Right)
                PBMouseDown(state, event.button == MouseButton::Left);
            break;
        case T::MouseUp:
            if (event.button == MouseButton::Left || event.button == MouseButton::Right)
                PBMouseUp(state, event.button == MouseButton::Left);
            break;
        case T::MouseMove:
            PBMouseMove(state, event.x, event.y);
            break;
        case T::Wheel:
            FormMouseWheel(state, event.wheel);
            break;
        case T::KeyDown:
            // A held key repeats; holding Ctrl must keep skipping, not toggle it.
            if (event.repeat) break;
            // After FormKeyDown, Enter, Space, Backspace, Escape and codes 33..126 also reach
            // FormKeyPress, so one key-down can act twice.
            FormKeyDown(state, event.key);
            // Keys that also type a character.
            if (event.key == kKeyEnter || event.key == kKeySpace || event.key == kKeyBackspace ||
                event.key == kKeyEscape || (event.key > 32 && event.key < 127))
                FormKeyPress(state, char32_t(event.key));
            break;
        case T::KeyUp:
            FormKeyUp(state, event.key);
            break;
        default:
            break;
    }
}

void PBMouseDown(EngineState& state, bool left) {
    RunState& run = state.run;
    // Each check below returns once it takes the click: the script's click action, then a running
    // effect (interrupted, with the voice stopped unless CV_THROUGH), the prompt, the panic
    // screen, Busy, the configuration screen and the backlog. Only after all of them does the run
    // mode's route get the click.
    if (TakeClickAction(state, left)) return;
    if (run.EffectPumping) {
        if (!state.input.CV_THROUGH) StopVoice(state);
        run.EffectInterrupt = kInterruptClick;
        return;
    }
    if (run.DialogState != 0) {
        // DialogState nonzero means a prompt is up. Its answer is kept in answeredPrompt for
        // later.
        state.input.answeredPrompt = PromptClick(state, left);
        return;
    }
    if (LeavePanicOnClick(state)) return;
    // This comes before the Busy check, so a left click closes the popup even while Busy.
    if (left) state.menus.popupOpen = false;
    if (run.Busy) return;
    if (run.ConfigOpen) return ConfigScreenButtonDown(state, left);
    // The voice stops only when the wait does not keep it and at least three passes have gone
    // since the last debounced click (5, 4, 3, then 2 passes the check).
    if (left && run.WaitKind != kWaitClickKeepVoice && run.ClickDebounce < 3 && !state.input.CV_THROUGH)
        StopVoice(state);
    if (run.BacklogOpen) return BacklogButtonDown(state, left);
    const RunModeRoute& route = RouteOf(run.RunMode);
    if (route.mouseDown) route.mouseDown(state, left);
}

void PBMouseUp(EngineState& state, bool left) {
    // A release, unlike a press, is not held back by Busy, a prompt or an effect.
    if (state.run.BacklogOpen) return BacklogButtonUp(state);
    if (state.run.ConfigOpen) return ConfigScreenButtonUp(state);
    const RunModeRoute& route = RouteOf(state.run.RunMode);
    if (route.mouseUp) route.mouseUp(state, left);
}

void ReleaseInPlay(EngineState& state, bool) {
    // Either button releases the quick buttons; the side is ignored.
    QuickButtonsReleased(state);
}

void PBMouseMove(EngineState& state, int x, int y) {
    // Position and mouseMoved are recorded even while Busy or in an effect; only the hover
    // handling is skipped then.
    state.input.mouseX = x;
    state.input.mouseY = y;
    state.input.mouseMoved = true;
    const RunState& run = state.run;
    if (run.Busy || run.EffectPumping) return;
    if (run.ConfigOpen) return ConfigScreenPointerMoved(state, x, y);
    // The bar shows only in full-screen mode with y below 30: y 29 shows it and y 30 hides it.
    state.menus.buttonBarShown = state.screen.FullScreenMode && y < kButtonBarRows;
    // Hover goes to one owner, in priority order: the prompt, the backlog, the map screens (also
    // during a selection-tree interaction), the viewer, recollection, and then play's quick
    // buttons and choices.
    if (run.DialogState != 0)
        PromptHover(state, x, y);
    else if (run.BacklogOpen)
        BacklogPointerMoved(state);
    else if (run.RunMode == kRunMapControl || run.InteractionKind == kInteractionSelectionTree)
        MapScreensPointerMoved(state, x, y);
    else if (run.RunMode == kRunViewer)
        ViewerPointerMoved(state, x, y);
    else if (run.RunMode == kRunRecollection)
        RecollectionPointerMoved(state, x, y);
    else if (run.RunMode == kRunScript) {
        QuickButtonsPointerMoved(state, x, y);
        ChoicePointerMoved(state, x, y);
    }
}

void FormMouseWheel(EngineState& state, int delta) {
    RunState& run = state.run;
    // wheelGuard is set around the route call, so a wheel event that reaches here while that
    // handler runs is dropped.
    if (state.input.wheelGuard || run.DialogState != 0 || run.Busy || run.ConfigOpen ||
        BackgroundAnimationRuns(state))
        return;
    // The backlog takes the wheel without setting the guard.
    if (run.BacklogOpen) return BacklogWheelTurned(state, delta);
    state.input.wheelGuard = true;
    const RunModeRoute& route = RouteOf(run.RunMode);
    if (route.wheel) route.wheel(state, delta);
    state.input.wheelGuard = false;
}

void WheelInPlay(EngineState& state, int delta) {
    // Only with no interaction up. Wheel up goes to WheelUpInPlay. Wheel down stops the voice
    // unless CV_THROUGH and ends the wait like a click. A delta of 0 does nothing.
    if (state.run.InteractionKind != kInteractionNone || delta == 0) return;
    if (delta > 0) return WheelUpInPlay(state);
    if (!state.input.CV_THROUGH) StopVoice(state);
    EndWait(state);
}

void FormKeyDown(EngineState& state, int key) {
    RunState& run = state.run;
    // Key-downs are dropped while a prompt, the backlog, the configuration screen, an effect or
    // Busy is active. Key-ups go through FormKeyUp, which checks only the backlog.
    if (run.DialogState != 0 || run.BacklogOpen || run.ConfigOpen || run.EffectPumping || run.Busy) return;
    const RunModeRoute& route = RouteOf(run.RunMode);
    if (route.keyDown) route.keyDown(state, key);
}

void KeyDownInPlay(EngineState& state, int key) {
    RunState& run = state.run;
    // A choice gets the raw key before the Ctrl/Shift swap.
    if (ChoiceTakesKey(state, key)) return;
    key = SwapCtrlShift(state, key);
    if (key == kKeyLeft) {
        if (run.InteractionKind == kInteractionNone && !BackgroundAnimationRuns(state))
            EnterPageReview(state);
    } else if (key == kKeyShift) {
        // Shift stops skipping and switches auto between off and the preferred speed (4 when none
        // is set). Unlike Space, it neither range-checks nor saves the speed, nor sets the source
        // values.
        run.SkipMode = 0;
        if (state.vars.S(kPreferredAutoSpeedValue) == 0) state.vars.S(kPreferredAutoSpeedValue) = 4;
        run.AutoSpeed = run.AutoSpeed == 0 ? state.vars.S(kPreferredAutoSpeedValue) : 0;
        RedrawQuickButtons(state, kRedrawWindow);
    } else if (key == kKeyTab) {
        RightButtonAction(state);
    } else if (key == kKeyCtrl) {
        // Ctrl turns auto off and resets skip before StartSkip, so skipping starts from cleared
        // sources; a Ctrl-down while skipping stops it.
        if (run.SkipMode == 0) {
            run.AutoSpeed = 0;
            StopSkip(state);
            StartSkip(state);
        } else {
            StopSkip(state);
        }
    } else if (key == kKeyUp || key == kKeyDown) {
        QuickButtonsKey(state, key);
    }
}

void FormKeyUp(EngineState& state, int key) {
    if (state.run.BacklogOpen) return;
    // Releasing Ctrl, after the swap, ends skipping, so Ctrl skips only while held. While the
    // backlog is open the release is ignored.
    if (SwapCtrlShift(state, key) != kKeyCtrl) return;
    state.vars.S(kSkipSourceValue) = 0;
    state.run.SkipMode = 0;
    if (state.run.RunMode == kRunScript && !state.run.Busy) RedrawQuickButtons(state, kRedrawWindow);
}

void FormKeyPress(EngineState& state, char32_t c) {
    RunState& run = state.run;
    // Backspace closes the backlog first. After that, nothing acts while a prompt, the backlog or
    // the configuration screen is up.
    if (run.BacklogOpen && run.DialogState == 0 && c == char32_t(kKeyBackspace))
        return CloseBacklogByPlayer(state);
    if (run.DialogState != 0 || run.BacklogOpen || run.ConfigOpen) return;
    // Z, Enter and V act even during an effect or Busy. PBMouseDown does its own checks, and V
    // replays the last voice.
    if (c == U'z' || c == U'Z' || c == char32_t(kKeyEnter)) return PBMouseDown(state, true);
    if (c == U'v' || c == U'V') return PlaySystemSound(state, state.sound.lastVoice);
    if (run.EffectPumping || run.Busy) return;
    if (c == U'x' || c == U'X') return PBMouseDown(state, false);
    if (c == U'w' || c == U'W') {
        if (run.RunMode == kRunWindowHidden)
            RestoreTextWindow(state);
        else if (run.RunMode == kRunScript)
            HideTextWindow(state);
        return;
    }
    // C, Escape and Space work in any run mode. The keys after the next check need script mode and
    // no background animation.
    if (c == U'c' || c == U'C') return QueueMenuItem(state, MenuItemId::N26);
    if (c == char32_t(kKeyEscape)) state.menus.popupOpen = false;
    if (c == char32_t(kKeySpace)) ToggleAutoByKey(state);
    if (run.RunMode != kRunScript || BackgroundAnimationRuns(state)) return;
    if (c == char32_t(kKeyBackspace)) return OpenBacklogByPlayer(state);
    // Loading needs the save-permission value at most 1. Saving and quick save ask SavingAllowed.
    if ((c == U'l' || c == U'L') && state.vars.S(kSavePermissionValue) <= 1)
        return QueueMenuItem(state, MenuItemId::N20);
    if ((c == U's' || c == U'S') && SavingAllowed(state)) return QueueMenuItem(state, MenuItemId::N21);
    if ((c == U'q' || c == U'Q') && SavingAllowed(state)) QuickSave(state);
}

void StartSkip(EngineState& state) {
    // The redraw runs after the skip source is set to 2 but before SkipMode becomes 1.
    StopVoice(state);
    state.vars.S(kSkipSourceValue) = 2;
    RedrawQuickButtons(state, kRedrawWindow);
    state.run.SkipMode = 1;
}

void StopSkip(EngineState& state) {
    // Both the skip and auto sources are cleared, but AutoSpeed is left as it is. The quick
    // buttons are redrawn only when the text window is shown in script mode.
    state.vars.S(kSkipSourceValue) = 0;
    state.vars.S(kAutoSourceValue) = 0;
    state.run.SkipMode = 0;
    if (TextWindowShown(state) && state.run.RunMode == kRunScript) RedrawQuickButtons(state, kRedrawWindow);
}

void StartAuto(EngineState& state) {
    // With no preferred speed set, 4 is stored as preferred and used. Skipping is not stopped
    // here.
    if (state.vars.S(kPreferredAutoSpeedValue) == 0) state.vars.S(kPreferredAutoSpeedValue) = 4;
    state.run.AutoSpeed = state.vars.S(kPreferredAutoSpeedValue);
    RedrawQuickButtons(state, kRedrawWindow);
}

}  // namespace vellum
