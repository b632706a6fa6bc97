#include "core/frame_loop.h"

#include "core/backlog_routing.h"
#include "core/choice_routing.h"
#include "core/config_screen_routing.h"
#include "core/dialog_commands.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/menu_commands.h"
#include "core/movie_routing.h"
#include "core/run_modes.h"
#include "core/startup.h"
#include "graphics/background_animation.h"
#include "graphics/manpu_icon.h"
#include "platform/clock.h"
#include "script/interpreter.h"
#include "sound/sound_output.h"
#include "text/text_flow.h"
#include "text/text_lines.h"
#include "text/text_window.h"

namespace vellum {

bool ScriptIdlePass(EngineState& state, std::uint64_t t0) {
    RunState& run = state.run;
    if (run.StartPending) {
        StartGame(state);
        run.StartPending = false;
        return false;
    }
    if (run.Busy) return false;
    state.random.next();  // the sequence depends on how long the player idles
    if (run.QuitRequested) {
        RequestClose(state);
        if (state.window.closed) return false;
    }
    if (run.SkipMode != 0) {
        if (IsNewPageWait(run.WaitKind)) StartNewPage(state);
        run.WaitKind = kWaitNone;
    }
    if (run.InteractionKind != 0 || run.WaitTicks != 0 || run.WaitKind != 0 || run.WaitForVoice) return false;
    if (run.HoldTicks != 0) {
        if (run.HoldTicks > 0) --run.HoldTicks;
        return false;
    }
    if (run.ScriptRunning) RunInterpreterStep(state);
    if (run.AutoSpeed != 0) {
        const int speed = ClampAutoSpeed(run.AutoSpeed, state.definition.SPD_MAX);
        state.platform.clock->SleepUntilMs(t0 + 4 * std::uint64_t(speed) + 15);
        return true;
    }
    return false;
}

void ScriptTimerTick(EngineState& state) {
    RunState& run = state.run;
    if (run.BacklogOpen) return;
    if (run.Busy) return;
    if (run.InteractionKind != 0 && run.DialogState == 0) {
        ChoiceTimerTick(state);
        return;
    }

    const bool soundPlaying = IsVoiceOrEffectPlaying(state);
    if (!soundPlaying) run.WaitForVoice = false;
    if (run.WaitTicks != 0) {
        --run.WaitTicks;
        return;
    }
    DeferredMusicTick(state);
    if (run.WaitKind == kWaitNone || run.Busy) return;

    if (run.AutoSpeed == 0) {
        // A background animation would paint over the icon at its next step.
        if (run.WaitKind != kWaitClickNoIcon && !state.animation.background.Running())
            AnimateClickWaitIcon(state);
        return;
    }
    if (run.AutoTicks == 0) {
        if (soundPlaying) run.AutoTicks = 1;
    } else {
        --run.AutoTicks;
        if (run.AutoTicks == 0 && soundPlaying) run.AutoTicks = 1;
    }
    if (run.AutoTicks != 0) return;
    if (IsNewPageWait(run.WaitKind) && TextWindowShown(state)) StartNewPage(state);
    run.WaitKind = kWaitNone;
}

void AppIdle(EngineState& state) {
    RunState& run = state.run;
    const std::uint64_t t0 = state.platform.clock->NowMs();
    ++run.IdleTicks;
    if (run.ClickDebounce > 0) --run.ClickDebounce;
    if (!run.EffectPumping) RunDialogActions(state);
    if (!run.Busy && !run.EffectPumping) {
        RunConfigScreenRequests(state);
        RunPendingActions(state);
    }

    MovieIdlePass(state);
    if (run.BacklogOpen) BacklogIdleTick(state);
    if (!run.BacklogOpen && run.DialogState == 0 && !run.ConfigOpen) {
        const RunModeRoute& route = RouteOf(run.RunMode);
        if (route.idle && route.idle(state, t0)) return;
        if (!run.Busy) BackgroundAnimationIdleStep(state, run.IdleTicks);
    }
    state.platform.clock->SleepUntilMs(t0 + kFrameFloorMs);
}

void Timer1Timer(EngineState& state) {
    RunState& run = state.run;
    ++run.TimerTicks;
    PollSound(state);
    if (MovieTimerTick(state)) return;
    if (run.ConfigOpen) return;
    ManpuTimerTick(state, run.TimerTicks);
    const RunModeRoute& route = RouteOf(run.RunMode);
    if (route.timer) route.timer(state);
}

}  // namespace vellum
