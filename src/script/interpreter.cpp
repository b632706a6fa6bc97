#include "script/interpreter.h"

#include "core/engine_state.h"

namespace vellum {

void RunInterpreterStep(EngineState&) {}

}  // namespace vellum
