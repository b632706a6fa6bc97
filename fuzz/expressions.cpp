// Arbitrary bytes as an assignment line, a condition and an expression.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/engine_state.h"
#include "platform/headless/virtual_clock.h"
#include "platform/posix/iconv_text_codec.h"
#include "script/expression_evaluator.h"
#include "script/expressions.h"

namespace {

// One engine state for the whole run: building one allocates every
// full-window surface, far more than an input costs. The parts these entry
// points touch are reset to a fresh state before every input.
vellum::EngineState& fuzzState() {
    static vellum::VirtualClock clock;
    static vellum::IconvTextCodec codec;
    static vellum::EngineState state([] {
        vellum::PlatformServices services;
        services.clock = &clock;
        services.textCodec = &codec;
        return services;
    }());
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vellum::EngineState& state = fuzzState();
    state.vars.clearAll();
    state.run = vellum::RunState{};
    state.random.seed(1);
    // A few values that make P operands and targets land both inside and
    // outside the array.
    state.vars.V(1) = 2026;
    state.vars.V(2) = 3000;
    state.vars.V(3) = -1;

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vellum::RunAssignments(state, text);
    vellum::EvaluateCondition(state, text);
    const vellum::ExpressionResult result = vellum::EvaluateExpression(state, text);
    if (result.end > text.size()) __builtin_trap();
    if (!result.valid() && result.value != 0) __builtin_trap();
    return 0;
}
