/*
 * Both entry points accept the engine state and leave it unchanged.
 */
#include "extras/recollection.h"

#include "core/engine_state.h"

namespace vellum {

void RecollectionTimerStep(EngineState&) {}

void ReadRecollectionList(EngineState&) {}

}  // namespace vellum
