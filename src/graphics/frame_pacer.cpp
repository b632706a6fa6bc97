/*
 * Paces effects against the platform clock. The base in stage.pacer only ever advances by whole
 * periods, so the steps stay on a fixed grid counted from ResetFramePacer even when one runs late.
 */
#include "graphics/frame_pacer.h"

#include "graphics/graphics_context.h"
#include "platform/clock.h"

namespace vellum {

std::uint64_t NowMs(GraphicsContext& context) {
    return context.platform.clock->NowMs();
}

void ResetFramePacer(GraphicsContext& context) {
    context.stage.pacer.baseMs = NowMs(context);
}

int FramePacerWait(GraphicsContext& context, int period) {
    context.host.Pump();
    if (period < 1) period = 1;
    const std::uint64_t p = std::uint64_t(period);
    std::uint64_t& base = context.stage.pacer.baseMs;
    const std::uint64_t now = NowMs(context);
    const std::uint64_t elapsed = now > base ? now - base : 0;
    // For example, with period 20 and elapsed 45, the result is 45 / 20 + 1 = 3 periods. The base
    // moves 60 ms, so the sleep ends 15 ms from now and the effect advances three steps.
    const std::uint64_t periods = elapsed < p ? 1 : elapsed / p + 1;
    base += periods * p;
    context.platform.clock->SleepUntilMs(base);
    return int(periods);
}

void TickWait(GraphicsContext& context, std::uint64_t deadlineMs) {
    if (NowMs(context) < deadlineMs) context.platform.clock->SleepUntilMs(deadlineMs);
    context.host.Pump();
}

}  // namespace vellum
