/*
 * Drives the staff roll: idle passes and timer ticks both render its pages, and any click stops
 * it.
 */
#include "core/roll_routing.h"

#include "core/engine_state.h"
#include "extras/sroll_player.h"

namespace vellum {

bool StaffRollIdle(EngineState& state, std::uint64_t) {
    SrollRender(state.staffRollContext);
    return false;
}

void StaffRollTimer(EngineState& state) {
    SrollRender(state.staffRollContext);
}

void StaffRollMouseDown(EngineState& state, bool) {
    SrollStop(state.staffRoll);
}

}  // namespace vellum
