#include "menus/quick_buttons.h"

#include "core/engine_state.h"

namespace vellum {

void QuickButtonHoverTick(EngineState&) {}

void RedrawQuickButtonLayer(EngineState&) {}

bool QuickButtonsTakeClick(EngineState&) { return false; }

void RedrawQuickButtons(EngineState&, int) {}

}  // namespace vellum
