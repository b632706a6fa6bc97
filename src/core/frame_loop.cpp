#include "core/frame_loop.h"

#include "core/engine_state.h"
#include "core/screen_stack.h"
#include "graphics/stage_operations.h"
#include "platform/clock.h"

namespace vellum {
namespace {

// A close request that came during an effect (any effect, not only `gra`)
// is asked about once the effects are over.
void AskToCloseAfterEffect(EngineState& state) {
    const RunState& run = state.run;
    if (run.EffectInterrupt == kInterruptClose && !run.EffectPumping && !state.window.closed)
        FinishGraCommand(state);
}

}  // namespace

void AppIdle(EngineState& state) {
    RunState& run = state.run;
    const std::uint64_t t0 = state.platform.clock->NowMs();
    ++run.IdleTicks;
    if (run.ClickDebounce > 0) --run.ClickDebounce;
    const IdleOutcome outcome = ScreensIdlePass(state, t0);
    AskToCloseAfterEffect(state);
    if (outcome == IdleOutcome::Paced) return;
    state.platform.clock->SleepUntilMs(t0 + kFrameFloorMs);
}

void Timer1Timer(EngineState& state) {
    ScreensTimerTick(state);
}

}  // namespace vellum
