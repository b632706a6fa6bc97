#pragma once
#include <string_view>

namespace vellum {

struct EngineState;

// Runs the assignments of an assignment line (the text after '!') or of a
// `calc` command.
void RunAssignments(EngineState& state, std::string_view text);

// Tests a condition (as `if` and the choice menus write them). An invalid
// condition tests false.
bool TestCondition(EngineState& state, std::string_view text);

}  // namespace vellum
