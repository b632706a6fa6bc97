#include "core/menu_refresh.h"

#include "core/engine_state.h"

namespace vellum {

// The menus and the speed-button bar are not built yet; until they are there
// is nothing to enable or disable.
void RefreshMenus(EngineState&) {}

}  // namespace vellum
