#pragma once
#include "core/engine_state.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/virtual_clock.h"

namespace vellum::bench {

// An engine on the virtual clock and a display that keeps the last picture:
// what the picture-work benchmarks run their steps on.
struct EngineRig {
    PlatformServices Services() {
        PlatformServices s;
        s.clock = &clock;
        s.display = &display;
        return s;
    }
    VirtualClock clock;
    HeadlessDisplay display;
    EngineState state{Services()};
};

}  // namespace vellum::bench
