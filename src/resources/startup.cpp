/*
 * RunStartup and StartGame accept the engine state and do nothing with it.
 */
#include "resources/startup.h"

#include "core/engine_state.h"

namespace vellum {

void RunStartup(EngineState&) {}

void StartGame(EngineState&) {}

}  // namespace vellum
