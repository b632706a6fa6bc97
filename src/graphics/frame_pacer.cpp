#include "graphics/frame_pacer.h"

#include "core/engine_state.h"
#include "core/main_window.h"
#include "platform/clock.h"

namespace vellum {

std::uint64_t NowMs(EngineState& state) { return state.platform.clock->nowMs(); }

void ResetFramePacer(EngineState& state) { state.stage.pacer.baseMs = NowMs(state); }

int FramePacerWait(EngineState& state, int period) {
    Pump(state);
    if (period < 1) period = 1;
    const std::uint64_t p = std::uint64_t(period);
    std::uint64_t& base = state.stage.pacer.baseMs;
    const std::uint64_t now = NowMs(state);
    const std::uint64_t elapsed = now > base ? now - base : 0;
    const std::uint64_t periods = elapsed < p ? 1 : elapsed / p + 1;
    base += periods * p;
    state.platform.clock->sleepUntilMs(base);
    return int(periods);
}

void TickWait(EngineState& state, std::uint64_t deadlineMs) {
    if (NowMs(state) < deadlineMs) state.platform.clock->sleepUntilMs(deadlineMs);
    Pump(state);
}

}  // namespace vellum
