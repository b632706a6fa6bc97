#include "core/frame_loop.h"

#include <algorithm>

#include "core/engine_state.h"
#include "core/screen_stack.h"
#include "graphics/stage_operations.h"
#include "platform/clock.h"
#include "platform/input_event.h"

namespace vellum {
namespace {

// A close request that came during an effect (any effect, not only `gra`)
// is asked about once the effects are over.
void AskToCloseAfterEffect(EngineState& state) {
    const RunState& run = state.run;
    if (run.EffectInterrupt == kInterruptClose && !run.EffectPumping && !state.window.closed)
        FinishGraCommand(state);
}

// What a pass with nothing to do does: it counts, and draws the script's
// random sequence on.
void CountQuietPasses(EngineState& state, std::uint64_t passes) {
    RunState& run = state.run;
    run.IdleTicks += passes;
    run.ClickDebounce = int(std::max<std::int64_t>(0, run.ClickDebounce - std::int64_t(passes)));
    for (std::uint64_t i = 0; i < passes; ++i) state.random.next();
}

// The first pass start at or after `ms` on this pass's 20 ms grid.
std::uint64_t PassStartFrom(std::uint64_t t0, std::uint64_t ms) {
    const std::uint64_t passes =
        ms <= t0 ? 1 : std::max<std::uint64_t>(1, (ms - t0 + kFrameFloorMs - 1) / kFrameFloorMs);
    return t0 + passes * kFrameFloorMs;
}

// At a wait with nothing moving, a window sleeps until the player does
// something or the pass that sees the timer due, instead of waking every
// 20 ms. It wakes on the passes' grid, and the passes slept through are
// counted as if they ran (they would have had nothing to do but count), so
// every timing rule and what depends on how long the player idles stay as
// they were. False when the event source cannot wait (scripted input on the
// virtual clock runs every pass).
bool WaitForInputOrTick(EngineState& state, std::uint64_t t0) {
    Clock& clock = *state.platform.clock;
    const std::uint64_t deadline = PassStartFrom(t0, state.window.nextTimerMs);
    const std::uint64_t now = clock.NowMs();
    if (!state.platform.events->WaitForEvent(deadline > now ? deadline - now : 0)) return false;
    const std::uint64_t next = PassStartFrom(t0, clock.NowMs());
    CountQuietPasses(state, (next - t0) / kFrameFloorMs - 1);
    clock.SleepUntilMs(next);
    return true;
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
    if (outcome == IdleOutcome::Waiting && WaitForInputOrTick(state, t0)) return;
    state.platform.clock->SleepUntilMs(t0 + kFrameFloorMs);
}

void Timer1Timer(EngineState& state) {
    ScreensTimerTick(state);
}

}  // namespace vellum
