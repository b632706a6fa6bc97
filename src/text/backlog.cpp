/*
 * Both functions here accept the engine state and do nothing.
 */
#include "text/backlog.h"

#include "core/engine_state.h"

namespace vellum {

void BacklogTick(EngineState&) {}

void ShowPanicPicture(EngineState&) {}

}  // namespace vellum
