#include "settings/stored_screen_mode.h"

#include "core/engine_state.h"

namespace vellum {

void StoreScreenModeSetting(EngineState&) {}

}  // namespace vellum
