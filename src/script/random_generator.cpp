#include "script/random_generator.h"

#include "platform/clock.h"
#include "script/script_context.h"

namespace vellum {

void SeedScriptRandom(ScriptContext& context) {
    // Seeded from the calendar's seconds; the headless clock counts its own,
    // so a headless run repeats its sequence exactly.
    const std::uint64_t seconds = context.platform.clock->WallClockSeconds();
    context.random.Seed(std::uint32_t(seconds));
}

}  // namespace vellum
