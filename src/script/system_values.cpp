/*
 * Reads and writes the one value array that holds V, S and G. The auto speed system value is kept
 * as one value with RunState::AutoSpeed.
 */
#include "script/system_values.h"

#include "script/script_context.h"

namespace vellum {

std::int32_t ReadValueElement(const ExpressionContext& context, int element) {
    if (element < 0 || element >= kValueElementCount) return 0;
    // The auto speed element is read from the run state, never from the array.
    if (element == kSystemBase + kAutoSpeedValue) return context.run.AutoSpeed;
    return context.vars.values[std::size_t(element)];
}

void StoreValueElement(ExpressionContext& context, int element, std::int32_t value) {
    if (element < 0 || element >= kValueElementCount) return;
    context.vars.values[std::size_t(element)] = value;
    // A write lands in the array and, for the auto speed element, in the run state too, so both
    // stay equal.
    if (element - kSystemBase == kAutoSpeedValue) context.run.AutoSpeed = value;
}

std::int32_t ReadSystemValue(const ExpressionContext& context, int n) {
    if (n < 0 || n >= kValueCount) return 0;
    return ReadValueElement(context, kSystemBase + n);
}

void StoreSystemValue(ExpressionContext& context, int n, std::int32_t value) {
    if (n < 0 || n >= kValueCount) return;
    StoreValueElement(context, kSystemBase + n, value);
}

bool FullScreenTextLayout(const VariableBanks& vars) {
    // Any nonzero S160 counts as the full-screen layout.
    return vars.S(kTextLayoutValue) != 0;
}

}  // namespace vellum
