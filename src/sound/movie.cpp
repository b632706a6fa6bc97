/*
 * Reports no movie running to every timer tick, so ticks carry on.
 */
#include "sound/movie.h"

#include "core/engine_state.h"

namespace vellum {

bool MovieTimerStep(EngineState&) { return false; }

}  // namespace vellum
