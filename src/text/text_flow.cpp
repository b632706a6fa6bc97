#include "text/text_flow.h"

#include "core/engine_state.h"

namespace vellum {

void StartNewPage(EngineState&) {}

int PageCharacterCount(const EngineState&) { return 0; }

}  // namespace vellum
