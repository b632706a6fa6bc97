#include "script/expressions.h"

#include "core/engine_state.h"

namespace vellum {

void RunAssignments(EngineState&, std::string_view) {}

bool TestCondition(EngineState&, std::string_view) { return false; }

}  // namespace vellum
