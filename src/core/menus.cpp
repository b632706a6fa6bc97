/*
 * Defines the menu refresh and the pop-up open and close calls, each with an empty body.
 */
#include "core/menus.h"

#include "core/engine_state.h"

namespace vellum {

void RefreshMenus(EngineState&) {}

void OpenPopupMenu(EngineState&, int, int) {}

void ClosePopupMenu(EngineState&) {}

}  // namespace vellum
