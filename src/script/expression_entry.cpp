#include "script/expression_entry.h"

#include "core/engine_state.h"
#include "core/log.h"

namespace vellum {

// Stands in until the expression evaluator is merged; it then forwards there.
std::int32_t EvaluateExpression(EngineState&, std::string_view) {
    logDebug("expression evaluator not built yet");
    return 0;
}

}  // namespace vellum
