#include "core/frame_loop.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "choices/click_map.h"
#include "choices/map_control.h"
#include "extras/recollection.h"
#include "extras/staff_roll.h"
#include "extras/viewer.h"
#include "graphics/animation.h"
#include "menus/quick_buttons.h"
#include "platform/clock.h"
#include "resources/startup.h"
#include "script/interpreter.h"
#include "sound/movie.h"
#include "sound/sound_output.h"
#include "text/backlog.h"
#include "text/text_flow.h"
#include "text/text_window.h"

namespace vellum {
namespace {

enum class IdleOutcome { Continue, AutoPaced };

// Step 4 of the idle pass for RunMode 0. Returns AutoPaced when auto mode
// ran the script: that pass has already slept and skips the animation.
IdleOutcome runScriptPass(EngineState& state, std::uint64_t t0) {
    RunState& run = state.run;
    if (run.StartPending) {
        StartGame(state);
        run.StartPending = false;
        return IdleOutcome::Continue;
    }
    if (run.Busy) return IdleOutcome::Continue;
    state.random.next();  // the sequence depends on how long the player idles
    if (run.QuitRequested) {
        RequestClose(state);
        if (state.window.closed) return IdleOutcome::Continue;
    }
    if (run.SkipMode != 0) {
        if (IsNewPageWait(run.WaitKind)) StartNewPage(state);
        run.WaitKind = kWaitNone;
    }
    if (run.InteractionKind != 0 || run.WaitTicks != 0 || run.WaitKind != 0 || run.WaitForVoice) {
        AdvanceBackgroundAnimation(state);
        return IdleOutcome::Continue;
    }
    if (run.HoldTicks != 0) {
        if (run.HoldTicks > 0) --run.HoldTicks;
        AdvanceBackgroundAnimation(state);
        return IdleOutcome::Continue;
    }
    if (run.ScriptRunning) RunInterpreterStep(state);
    if (run.AutoSpeed != 0) {
        state.platform.clock->sleepUntilMs(t0 + 4 * std::uint64_t(run.AutoSpeed) + 15);
        return IdleOutcome::AutoPaced;
    }
    AdvanceBackgroundAnimation(state);
    return IdleOutcome::Continue;
}

}  // namespace

void AppIdle(EngineState& state) {
    RunState& run = state.run;
    const std::uint64_t t0 = state.platform.clock->nowMs();
    ++run.IdleTicks;
    if (run.ClickDebounce > 0) --run.ClickDebounce;

    if (run.BacklogOpen) {
        BacklogTick(state);
    } else if (run.DialogState == 0 && !run.ConfigOpen) {
        switch (run.RunMode) {
            case kRunScript:
                if (runScriptPass(state, t0) == IdleOutcome::AutoPaced) return;
                break;
            case kRunStaffRoll:
                StaffRollTick(state);
                AdvanceBackgroundAnimation(state);
                break;
            case kRunMapControl:
                MapControlTick(state);
                AdvanceBackgroundAnimation(state);
                break;
            case kRunViewer:
                ViewerTick(state);
                AdvanceBackgroundAnimation(state);
                break;
            default:
                AdvanceBackgroundAnimation(state);
                break;
        }
    }
    state.platform.clock->sleepUntilMs(t0 + kFrameFloorMs);
}

void Timer1Timer(EngineState& state) {
    RunState& run = state.run;
    ++run.TimerTicks;
    PollSound(state);
    if (MovieTimerStep(state)) return;
    if (run.ConfigOpen) return;
    EffectAnimationTick(state);
    if (run.RunMode == kRunStaffRoll) return StaffRollTimerStep(state);
    if (run.RunMode == kRunRecollection) return RecollectionTimerStep(state);
    if (run.BacklogOpen) return;
    if (run.Busy || run.RunMode != kRunScript) return;
    if (run.InteractionKind != 0 && run.DialogState == 0) return ClickMapTick(state);

    const bool soundPlaying = IsVoiceOrEffectPlaying(state);
    if (!soundPlaying) run.WaitForVoice = false;
    if (run.WaitTicks != 0) {
        --run.WaitTicks;
        return;
    }
    QuickButtonHoverTick(state);
    DeferredMusicTick(state);
    if (run.WaitKind == kWaitNone || run.Busy) return;

    if (run.AutoSpeed == 0) {
        if (run.WaitKind != kWaitClickNoIcon) AnimateClickWaitIcon(state);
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

int ComputeAutoTicks(int pageCharacters, int gaugeMaximum, int autoSpeed) {
    int divisor = gaugeMaximum + 12 - autoSpeed;
    if (divisor <= 0) divisor = 1;  // a speed beyond the gauge must not divide by zero
    return pageCharacters / divisor + 2 * autoSpeed + 2;
}

}  // namespace vellum
