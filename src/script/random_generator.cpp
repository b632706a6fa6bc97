#include "script/random_generator.h"

#include "core/engine_state.h"
#include "platform/clock.h"

namespace vellum {

void SeedScriptRandom(EngineState& state) {
    // The engine clock counts from start-up, so a headless run repeats its
    // sequence exactly; in play the draw made on every idle pass makes the
    // numbers depend on how long the player idles.
    const std::uint64_t ms = state.platform.clock ? state.platform.clock->nowMs() : 0;
    state.random.seed(std::uint32_t(ms / 1000));
}

}  // namespace vellum
