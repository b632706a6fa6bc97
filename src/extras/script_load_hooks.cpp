/*
 * Both hooks take the engine state and an upper-cased script name and leave the state as it is.
 */
#include "extras/script_load_hooks.h"

#include "core/engine_state.h"

namespace vellum {

void ViewerOnScriptLoaded(EngineState&, std::string_view) {}

void RecollectionOnScriptLoaded(EngineState&, std::string_view) {}

}  // namespace vellum
