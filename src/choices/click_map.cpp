#include "choices/click_map.h"

#include "core/engine_state.h"

namespace vellum {

void ClickMapTick(EngineState&) {}

}  // namespace vellum
