#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct EngineState;

// Evaluates an expression (no blanks; it stops at its terminator byte, such
// as ']' or 0); an invalid expression is 0.
std::int32_t EvaluateExpression(EngineState& state, std::string_view text);

}  // namespace vellum
