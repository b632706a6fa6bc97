#include "menus/yes_no_prompt.h"

#include "core/engine_state.h"

namespace vellum {

void PromptTakesClick(EngineState&, bool) {}

}  // namespace vellum
