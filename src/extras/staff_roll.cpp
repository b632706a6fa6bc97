/*
 * The four staff-roll entry points each take the engine state and leave it as it is.
 */
#include "extras/staff_roll.h"

#include "core/engine_state.h"

namespace vellum {

void StaffRollTick(EngineState&) {}

void StaffRollTimerStep(EngineState&) {}

void StaffRollPromptShown(EngineState&, bool) {}

void StaffRollStop(EngineState&) {}

}  // namespace vellum
