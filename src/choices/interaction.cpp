/*
 * Takes a left click for the open element; the function's body is empty.
 */
#include "choices/interaction.h"

#include "core/engine_state.h"

namespace vellum {

void InteractiveElementTakesClick(EngineState&) {}

}  // namespace vellum
