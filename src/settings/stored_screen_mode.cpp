/*
 * Copies the screen mode in effect into the held settings, then writes that single value out.
 */
#include "settings/stored_screen_mode.h"

#include "core/engine_state.h"
#include "settings/settings_store.h"

namespace vellum {

void StoreScreenModeSetting(EngineState& state) {
    state.settings.SMode = state.screen.SMode;
    WriteSettings(state, {"SMode"});
}

}  // namespace vellum
