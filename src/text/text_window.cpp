#include "text/text_window.h"

#include "core/engine_state.h"

namespace vellum {

void AnimateClickWaitIcon(EngineState&) {}

bool TextWindowShown(const EngineState&) { return false; }

}  // namespace vellum
