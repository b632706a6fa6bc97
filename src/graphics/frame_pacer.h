#pragma once
#include <cstdint>

namespace vellum {

struct GraphicsContext;

// The effects' clock. Every wait here lets the window process its messages,
// so a click (EffectInterrupt) or the close request reaches the running effect.

// Sets the pacer's base to now.
void ResetFramePacer(GraphicsContext& context);
// Waits for the next multiple of `period` milliseconds after the base and
// returns how many periods passed (at least 1): a late step makes the effect
// skip ahead instead of slowing it down.
int FramePacerWait(GraphicsContext& context, int period);
// Sleeps until the clock reads `deadlineMs` (not at all when it has passed),
// then lets the window process its messages.
void TickWait(GraphicsContext& context, std::uint64_t deadlineMs);
std::uint64_t NowMs(GraphicsContext& context);

}  // namespace vellum
