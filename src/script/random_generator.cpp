#include "script/random_generator.h"

#include "core/engine_state.h"
#include "platform/clock.h"

namespace vellum {

void SeedScriptRandom(EngineState& state) {
    // Seeded from the calendar's seconds; the headless clock counts its own,
    // so a headless run repeats its sequence exactly.
    const std::uint64_t seconds = state.platform.clock ? state.platform.clock->wallClockSeconds() : 0;
    state.random.seed(std::uint32_t(seconds));
}

}  // namespace vellum
