/*
 * Drives the window. RunMessageLoop calls Pump, and then the idle pass. Pump drains polled
 * platform events into DeliverEvent and fires the timer when it is due. DeliverEvent handles
 * window events itself and hands mouse, wheel and key events to RouteInput. A close goes through
 * RequestClose, then FormCloseQuery, then FormDestroy. TerminateRun skips the question. Both set
 * window.closed, which ends the loop and stops Pump from delivering more.
 */
#include "core/main_window.h"

#include <algorithm>

#include "base/game_text.h"
#include "base/log.h"
#include "core/engine_state.h"
#include "core/error_guard.h"
#include "core/frame_loop.h"
#include "core/menu_actions.h"
#include "core/screen_stack.h"
#include "core/startup.h"
#include "core/state_dump.h"
#include "extras/roll_player.h"
#include "graphics/screen_mode.h"
#include "graphics/window_picture.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/input_event.h"
#include "platform/message_box.h"
#include "platform/text_codec.h"
#include "save/system_data.h"
#include "sound/sound_channels.h"
#include "sound/sound_output.h"

namespace vellum {

namespace {

const char kClosePrompt[] = "ゲームを終了しますか？";

// An empty TITLE leaves the start-up caption set in FormCreate in place; otherwise the game text
// is converted to UTF-8 for the caption.
void SetCaptionFromTitle(EngineState& state) {
    const std::string& title = state.definition.TITLE;
    if (title.empty()) return;
    state.platform.display->SetCaption(GameTextToUtf8(state.platform, title));
}

// Only Screenshot and Dump events arrive here, so anything that is not a screenshot is a state
// dump written to event.text; a failed write is only logged.
void HandleScriptedOutput(EngineState& state, const InputEvent& event) {
    if (event.type == InputEvent::Type::Screenshot) {
        if (!state.platform.display->SaveScreenshot(event.text))
            LogError("cannot write screenshot " + event.text);
        return;
    }
    if (!WriteStateDump(state, event.text)) LogError("cannot write state dump " + event.text);
}

// FocusIn and FocusOut share one handler, told apart by the bool; every type not listed, mouse,
// wheel and key events among them, goes to RouteInput.
void DeliverEvent(EngineState& state, const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Close:
            RequestClose(state);
            break;
        case InputEvent::Type::Terminate:
            TerminateRun(state);
            break;
        case InputEvent::Type::FocusIn:
        case InputEvent::Type::FocusOut:
            FormActiveChanged(state, event.type == InputEvent::Type::FocusIn);
            break;
        case InputEvent::Type::Paint:
            PBPaint(state);
            break;
        case InputEvent::Type::Resize:
            FormResize(state);
            break;
        case InputEvent::Type::Screenshot:
        case InputEvent::Type::Dump:
            HandleScriptedOutput(state, event);
            break;
        case InputEvent::Type::Menu:
            ChooseMenuByCaption(state, event.text);
            break;
        case InputEvent::Type::MenuChosen:
            ChooseMenuItem(state, event.key);
            break;
        case InputEvent::Type::Dialog:
            ActOnDialogLine(state.dialogs, event.text);
            break;
        case InputEvent::Type::DialogActed:
            QueueDialogAction(state.dialogs, event.dialogAction);
            break;
        // The window closed a pop-up on its own, so both pop-up flags are cleared to match what it
        // shows.
        case InputEvent::Type::PopupClosed:
            state.menus.popupOpen = false;
            state.menus.buttonPopupOpen = false;
            break;
        default:
            RouteInput(state, event);
            break;
    }
}

}  // namespace

void RouteInput(EngineState& state, const InputEvent& event) {
    using T = InputEvent::Type;
    switch (event.type) {
        case T::MouseDown:
            // The press reports its position first, so the press handler sees where the click
            // landed; buttons other than left and right only move the pointer.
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
        case T::MouseLeave:
            PBMouseLeave(state);
            break;
        case T::Wheel:
            FormMouseWheel(state, event.wheel);
            break;
        case T::KeyDown:
            // A held key repeats. Held Enter or Z keeps turning pages; a held
            // Ctrl or Shift must not switch skip or auto mode back and forth.
            if (event.repeat && (event.key == kKeyCtrl || event.key == kKeyShift)) break;
            // Every key reaches FormKeyDown; Enter, Space, Backspace, Escape and codes 33 to 126
            // then also reach FormKeyPress, so a key with code 65 goes to both.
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

void FormCreate(EngineState& state) {
    // Clearing QuitRequested makes a later close ask the player; the first timer tick is due one
    // interval after start-up ends.
    state.run.QuitRequested = false;
    state.platform.display->SetCaption("起動中");
    RunStartup(state);
    SetCaptionFromTitle(state);
    state.window.nextTimerMs = state.platform.clock->NowMs() + kTimerIntervalMs;
}

bool FormCloseQuery(EngineState& state) {
    RunState& run = state.run;
    // A quit already set by TerminateRun passes without writing or asking; otherwise system data
    // is written before anything else, so it is kept even when the close is refused.
    if (run.QuitRequested) return true;
    WriteSystemData(state);
    bool canClose = true;
    // A running effect is told to stop for a close, and the result stays false whatever the
    // answer, so the close must be requested again once the effect is over.
    if (run.EffectPumping) {
        run.EffectInterrupt = kInterruptClose;
        canClose = false;
    }
    // While Busy the close is refused without a prompt, and any close interrupt set just above
    // stays set.
    if (run.Busy) return false;
    run.ScriptRunning = false;
    RollRequest(state.staffRoll, RollRequestKind::Pause);
    MessageAnswer answer =
        AskWhileMusicPlays(state, *state.platform.messageBox, kClosePrompt, "", MessageButtons::OkCancel);
    // OK replaces the interrupt with a click and stops the staff roll; Cancel refuses. The roll
    // and the script are let go again after either answer.
    if (answer == MessageAnswer::Ok) {
        run.EffectInterrupt = kInterruptClick;
        RollRequest(state.staffRoll, RollRequestKind::Stop);
    } else {
        canClose = false;
    }
    RollRequest(state.staffRoll, RollRequestKind::Resume);
    run.ScriptRunning = true;
    return canClose;
}

void FormDestroy(EngineState& state) {
    // However the run ends (an answered prompt, a script's quit, a signal),
    // what was read and unlocked since the last write is kept.
    WriteSystemData(state);
    StopMusic(state);
    if (IsFullScreen(state)) LeaveFullScreen(state);
}

void FormActiveChanged(EngineState& state, bool active) {
    state.window.focused = active;
    UpdateActiveWindow(state);
}

void UpdateActiveWindow(EngineState& state) {
    ActiveWindow window = ActiveWindow::Other;
    if (state.window.focused)
        window = DialogOpen(state.dialogs) ? state.dialogs.options.window : ActiveWindow::Main;
    state.sound.activeWindow = window;
}

void FormResize(EngineState& state) {
    if (IsFullScreen(state)) DropFullScreen(state);
}

void PBPaint(EngineState& state) {
    ScreensPaint(state);
}

void RequestClose(EngineState& state) {
    // A refused close clears the closing flag, so the next request asks again; once closed,
    // requests do nothing.
    if (state.window.closed || state.window.closing) return;
    state.window.closing = true;  // a second close while the prompt is up is ignored
    const bool allowed = FormCloseQuery(state);
    state.window.closing = false;
    if (!allowed) return;
    FormDestroy(state);
    state.window.closed = true;
}

void TerminateRun(EngineState& state) {
    if (state.window.closed) return;
    // Setting QuitRequested makes any later FormCloseQuery pass without a prompt; FormDestroy
    // still writes system data and stops music.
    state.run.QuitRequested = true;
    if (state.run.EffectPumping) state.run.EffectInterrupt = kInterruptClose;
    FormDestroy(state);
    state.window.closed = true;
}

void Pump(EngineState& state) {
    InputEvent event;
    // Polling stops as soon as an event closes the window; each event runs under RunGuarded on its
    // own, and after a close the timer does not fire.
    while (!state.window.closed && state.platform.events->Poll(event))
        RunGuarded(state, "input handler", [&] { DeliverEvent(state, event); });
    if (state.window.closed) return;
    const std::uint64_t now = state.platform.clock->NowMs();
    if (now >= state.window.nextTimerMs) {
        // Like a window-system timer, late ticks coalesce into one.
        RunGuarded(state, "timer", [&] { Timer1Timer(state); });
        state.window.nextTimerMs += kTimerIntervalMs;
        // With interval I: due at T and now T+3I, one tick runs, next becomes T+I, which is not
        // past now, so it moves to T+4I.
        if (state.window.nextTimerMs <= now) state.window.nextTimerMs = now + kTimerIntervalMs;
    }
}

void RunMessageLoop(EngineState& state, std::optional<std::uint64_t> stopAtMs) {
    while (!state.window.closed) {
        // The stop time is checked before each pump, and closed after it, so no idle pass runs on
        // a closed window.
        if (stopAtMs && state.platform.clock->NowMs() >= *stopAtMs) break;
        Pump(state);
        if (state.window.closed) break;
        // The script line whose command failed is over; the next pass
        // goes on with the line after it.
        if (!RunGuarded(state, "idle pass", [&] { AppIdle(state); })) state.script.needLine = true;
    }
}

}  // namespace vellum
