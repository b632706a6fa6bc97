#include "script/random_generator.h"

#include "script/script_context.h"
#include "platform/clock.h"

namespace vellum {

void SeedScriptRandom(ScriptContext& context) {
    // Seeded from the calendar's seconds; the headless clock counts its own,
    // so a headless run repeats its sequence exactly.
    const std::uint64_t seconds = context.platform.clock ? context.platform.clock->wallClockSeconds() : 0;
    context.random.seed(std::uint32_t(seconds));
}

}  // namespace vellum
