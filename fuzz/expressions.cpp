// Arbitrary bytes as an assignment line, a condition and an expression.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "script/expression_evaluator.h"
#include "script/expressions.h"
#include "script/script_context.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only what expressions touch, fresh for every input.
    static vellum::VariableBanks vars;
    vars.ClearAll();
    vellum::RunState run;
    vellum::RandomGenerator random;
    random.Seed(1);
    vellum::ExpressionContext context{vars, run, random};
    // A few values that make P operands and targets land both inside and
    // outside the array.
    vars.V(1) = 2026;
    vars.V(2) = 3000;
    vars.V(3) = -1;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vellum::RunAssignments(context, text);
    vellum::EvaluateCondition(context, text);
    const vellum::ExpressionResult result = vellum::EvaluateExpression(context, text);
    if (result.end > text.size()) __builtin_trap();
    if (!result.valid() && result.value != 0) __builtin_trap();
    return 0;
}
