/*
 * Routes the player's input to the backlog screen, the page review and the panic picture. Opening
 * and closing each of them sets or clears MenuLock and refreshes the menus. Opening takes the lock
 * only when the screen really opened. The backlog handlers pass on the pointer position kept in
 * state.input.
 */
#include "core/backlog_routing.h"

#include "core/engine_state.h"
#include "core/menu_commands.h"
#include "core/quick_button_routing.h"
#include "platform/input_event.h"
#include "script/system_values.h"
#include "text/backlog_screen.h"
#include "text/page_review.h"
#include "text/panic_screen.h"

namespace vellum {
namespace {

constexpr int kBacklogButtonValue = 65;  // S065: the backlog quick button's highlight

}  // namespace

void OpenBacklogByPlayer(EngineState& state) {
    // Opens only while a script runs and the backlog is not already open.
    if (state.run.RunMode != kRunScript || state.run.BacklogOpen) return;
    std::int32_t& highlight = state.vars.S(kBacklogButtonValue);
    // The button's highlight goes through three values: 2 while opening, drawn at once, then 1 if
    // the screen opened or 0 if it did not.
    highlight = 2;
    RedrawQuickButtons(state, kRedrawWindow);
    const bool opened = OpenBacklogScreen(state);
    highlight = opened ? 1 : 0;
    if (!opened) return;
    state.run.MenuLock = true;
    RefreshMenus(state);
}

void CloseBacklogByPlayer(EngineState& state) {
    if (!state.run.BacklogOpen) return;
    CloseBacklogScreen(state);
    state.run.MenuLock = false;
    state.vars.S(kBacklogButtonValue) = 0;
    RefreshMenus(state);
    RedrawQuickButtons(state, kRedrawWindow);
}

void BacklogButtonDown(EngineState& state, bool left) {
    // The right button closes the backlog instead of reaching the screen.
    if (!left) return CloseBacklogByPlayer(state);
    BacklogMouseDown(state, state.input.mouseX, state.input.mouseY);
}

void BacklogButtonUp(EngineState& state) {
    BacklogMouseUp(state);
}

void BacklogPointerMoved(EngineState& state) {
    BacklogMouseMove(state, state.input.mouseX, state.input.mouseY);
}

void BacklogWheelTurned(EngineState& state, int delta) {
    BacklogWheel(state, delta);
}

void BacklogIdleTick(EngineState& state) {
    BacklogRepeatTick(state);
}

void WheelUpInPlay(EngineState& state) {
    // WHEEL_MODE 0 selects the page review; any other value opens the backlog.
    if (state.input.WHEEL_MODE == 0)
        EnterPageReview(state);
    else
        OpenBacklogByPlayer(state);
}

void EnterPageReview(EngineState& state) {
    // The lock and menu refresh happen only when the review opened.
    if (!OpenPageReview(state)) return;
    state.run.MenuLock = true;
    RefreshMenus(state);
}

namespace {

void LeaveReview(EngineState& state) {
    state.run.MenuLock = false;
    RefreshMenus(state);
}

}  // namespace

void ReviewMouseDown(EngineState& state, bool left) {
    // The left button goes to the quick buttons and leaves the review open; any other button
    // closes it.
    if (left) {
        QuickButtonsTakeClick(state);
        return;
    }
    ClosePageReview(state);
    LeaveReview(state);
}

void ReviewWheel(EngineState& state, int delta) {
    // A positive delta shows an older page. A negative one shows a newer page and ends the review
    // when ShowNewerPage returns true. Zero does nothing.
    if (delta > 0)
        ShowOlderPage(state);
    else if (delta < 0 && ShowNewerPage(state))
        LeaveReview(state);
}

void ReviewKeyDown(EngineState& state, int key) {
    // Keys are ignored while an interaction is open or the background animation runs; Left acts as
    // delta 1 (older) and Right as -1.
    if (state.run.InteractionKind != kInteractionNone || state.animation.background.Running()) return;
    if (key == kKeyLeft) ReviewWheel(state, 1);
    if (key == kKeyRight) ReviewWheel(state, -1);
}

void ShowPanic(EngineState& state) {
    // The menus are refreshed only when ShowPanicScreen reports that it showed the picture.
    if (ShowPanicScreen(state, state.launch.gameDirectory)) RefreshMenus(state);
}

bool LeavePanicOnClick(EngineState& state) {
    if (!PanicScreenShown(state)) return false;
    LeavePanicScreen(state);
    RefreshMenus(state);
    return true;
}

}  // namespace vellum
