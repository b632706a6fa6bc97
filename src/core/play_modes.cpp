/*
 * Switches the player's play modes by writing to the run state, the input state and the script's
 * system values: skip, auto speed, the hidden text window, the right-button action and the end of
 * a wait. It also opens the backlog, page review and panic screens. Most switches end by redrawing
 * the quick buttons on the window, so their look follows the mode. Menu items are only stored in
 * the input state for a later pass to run.
 */
#include "core/play_modes.h"

#include "core/engine_state.h"
#include "graphics/window_picture.h"
#include "menus/menu_items.h"
#include "save/save_game.h"
#include "script/system_values.h"
#include "sound/voice_control.h"
#include "text/backlog_screen.h"
#include "text/page_review.h"
#include "text/panic_screen.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
// Copies the stored settings into the input state, turning the two integer switches into bools by
// comparing with 0. Input reads only these copies, so this must run again after the settings
// change.
void ApplyInputSettings(EngineState& state) {
    const SettingsStore& settings = state.settings;
    state.input.RC_MODE = settings.RC_MODE;
    state.input.WHEEL_MODE = settings.WHEEL_MODE;
    state.input.CS_SWAP = settings.CS_SWAP != 0;
    state.input.CV_THROUGH = settings.CV_THROUGH != 0;
    state.input.Delay = settings.Delay;
}

// For example, a save permission value of 1 refuses saving here. KeyPress still queues loading at
// 1, because that check only asks for at most 1.
bool SavingAllowed(const EngineState& state) {
    return state.vars.S(kSavePermissionValue) <= 0 && state.vars.S(kStoryControlsValue) != 0 &&
           !state.run.MenuLock;
}

// Only one item is held: a second choice made before the first runs overwrites it.
void QueueMenuItem(EngineState& state, MenuItemId id) {
    state.input.chosenMenuItem = id;
}

void OpenPopupMenu(EngineState& state) {
    MenuState& menus = state.menus;
    menus.popupOpen = true;
    // The pop-up's left edge sits 16 pixels right of the pointer. A pointer at (200, 120) opens it
    // at (216, 120).
    menus.popupX = state.input.mouseX + 16;
    menus.popupY = state.input.mouseY;
    // Only these four items are enabled here; the other items keep whatever enabled state they
    // had.
    for (MenuItemId id : {MenuItemId::SM01, MenuItemId::SM02, MenuItemId::SM04, MenuItemId::SM05})
        ItemOf(menus, id).enabled = true;
}

void StartSkip(EngineState& state) {
    // The voice stops first. The skip source value is set to 2; StopSkip and letting Ctrl go reset
    // it to 0.
    StopVoice(state);
    state.vars.S(kSkipSourceValue) = 2;
    RedrawQuickButtons(state, kRedrawWindow);
    state.run.SkipMode = 1;
}

void StopSkip(EngineState& state) {
    state.vars.S(kSkipSourceValue) = 0;
    state.vars.S(kAutoSourceValue) = 0;
    state.run.SkipMode = 0;
    // Buttons are redrawn only while the text window shows and the story runs, so stopping skip
    // from another screen leaves the window's pixels alone.
    if (TextWindowShown(state) && state.run.RunMode == kRunScript) RedrawQuickButtons(state, kRedrawWindow);
}

void StartAuto(EngineState& state) {
    // A preferred speed of 0 becomes 4. Unlike ToggleAutoBySpace, this does not check the
    // preferred speed against SPD_MAX.
    if (state.vars.S(kPreferredAutoSpeedValue) == 0) state.vars.S(kPreferredAutoSpeedValue) = 4;
    state.run.AutoSpeed = state.vars.S(kPreferredAutoSpeedValue);
    RedrawQuickButtons(state, kRedrawWindow);
}

void ToggleAutoBySpace(EngineState& state) {
    RunState& run = state.run;
    int& preferred = state.vars.S(kPreferredAutoSpeedValue);
    // Turning on, a remembered speed outside 1..SPD_MAX falls back to 4; with SPD_MAX 8, both 0
    // and 9 become 4. Turning off writes the current speed back as the preferred one, so the next
    // Space resumes it.
    if (run.AutoSpeed == 0) {
        state.vars.S(kAutoSourceValue) = 2;
        if (preferred < 1 || preferred > state.definition.SPD_MAX) preferred = 4;
        run.AutoSpeed = preferred;
    } else {
        state.vars.S(kAutoSourceValue) = 0;
        preferred = run.AutoSpeed;
        run.AutoSpeed = 0;
    }
    // The skip source value is cleared on both branches.
    state.vars.S(kSkipSourceValue) = 0;
    RedrawQuickButtons(state, kRedrawWindow);
}

// Unlike Space, Shift ends skip, and it does not store the current speed as preferred when it
// turns auto off.
void ToggleAutoByShift(EngineState& state) {
    RunState& run = state.run;
    run.SkipMode = 0;
    if (state.vars.S(kPreferredAutoSpeedValue) == 0) state.vars.S(kPreferredAutoSpeedValue) = 4;
    run.AutoSpeed = run.AutoSpeed == 0 ? state.vars.S(kPreferredAutoSpeedValue) : 0;
    RedrawQuickButtons(state, kRedrawWindow);
}

void ToggleSkipByCtrl(EngineState& state) {
    // When skip is already on, Ctrl only stops it. Otherwise auto ends, and StopSkip clears both
    // source values before StartSkip runs, so the new skip starts with the auto source at 0.
    if (state.run.SkipMode != 0) return StopSkip(state);
    state.run.AutoSpeed = 0;
    StopSkip(state);
    StartSkip(state);
}

void RightButtonAction(EngineState& state) {
    MenuState& menus = state.menus;
    // A right click while the pop-up is open only closes it, whatever RC_MODE says.
    if (menus.popupOpen) {
        menus.popupOpen = false;
        return;
    }
    switch (state.input.RC_MODE) {
        case 0:
            return OpenPopupMenu(state);
        case 1:
            return HideTextWindow(state);
        case 2:
            return StartSkip(state);
        case 3:
            // In mode 3 an unset preferred speed becomes 5, before StartAuto's own default of 4
            // can apply.
            if (state.vars.S(kPreferredAutoSpeedValue) == 0) state.vars.S(kPreferredAutoSpeedValue) = 5;
            return StartAuto(state);
        case 4:
            return ShowPanic(state);
        default:
            // Any other RC_MODE value does nothing.
            return;
    }
}

void HideTextWindow(EngineState& state) {
    // Hiding needs story controls other than 0 and RunMode in the story; otherwise nothing
    // changes.
    if (state.vars.S(kStoryControlsValue) == 0 || state.run.RunMode != kRunScript) return;
    // The back buffer is kept so RestoreTextWindow can show it again. Meanwhile the window shows
    // the stage alone, and RunMode switches to the hidden mode whose screen catches the next click
    // or W.
    state.input.keptBackBuffer = state.surfaces.BackBuffer;
    ShowOnWindow(state, state.surfaces.Stage);
    state.run.RunMode = kRunWindowHidden;
    state.host.ScreensChanged();
}

void RestoreTextWindow(EngineState& state) {
    // Acts only from the hidden mode, so a second restore does nothing. The kept buffer is
    // released afterwards.
    if (state.run.RunMode != kRunWindowHidden) return;
    ShowOnWindow(state, state.input.keptBackBuffer);
    state.input.keptBackBuffer = Surface();
    state.run.RunMode = kRunScript;
    state.host.ScreensChanged();
}

// A new-page wait starts the next page, and a same-page click wait ends in place. The wait kind is
// cleared afterwards in every case, including kinds neither branch handles.
void EndWait(EngineState& state) {
    RunState& run = state.run;
    if (IsNewPageWait(run.WaitKind))
        StartNewPage(state);
    else if (run.WaitKind == kWaitClickSamePage)
        EndSamePageWait(state);
    run.WaitKind = kWaitNone;
}

// Does nothing outside the story or while the backlog is already open.
void OpenBacklogByPlayer(EngineState& state) {
    if (state.run.RunMode != kRunScript || state.run.BacklogOpen) return;
    std::int32_t& look = state.vars.S(kBacklogButtonLookValue);
    // The look value is set to 2 and drawn before the screen opens. It then becomes 1 or 0
    // depending on whether OpenBacklogScreen returned true.
    look = 2;
    RedrawQuickButtons(state, kRedrawWindow);
    look = OpenBacklogScreen(state) ? 1 : 0;
    state.host.ScreensChanged();
}

void WheelUpInPlay(EngineState& state) {
    // WHEEL_MODE 0 gives the page review; any other value opens the backlog.
    if (state.input.WHEEL_MODE == 0)
        EnterPageReview(state);
    else
        OpenBacklogByPlayer(state);
}

void EnterPageReview(EngineState& state) {
    OpenPageReview(state);
}

void ShowPanic(EngineState& state) {
    ShowPanicScreen(state, state.launch.gameDirectory);
}

// Forwards to the menus' drawing with the shared menus context and the quick button state.
void RedrawQuickButtons(EngineState& state, int mode) {
    RedrawQuickButtons(state.menusContext, state.quickButtons, mode);
}

}  // namespace vellum
