/*
 * Opens and closes the game's configuration screen around MenuLock and passes pointer input to it.
 * A click does not close the screen itself; it leaves a request, which RunConfigScreenRequests
 * takes at the next idle pass. That pass then closes the screen, applies the input settings and
 * may open the settings dialog.
 */
#include "core/config_screen_routing.h"

#include <utility>

#include "core/dialog_openers.h"
#include "core/engine_state.h"
#include "core/menu_commands.h"
#include "core/startup.h"
#include "menus/config_screen.h"

namespace vellum {

bool OpenConfigScreenInGame(EngineState& state) {
    if (state.run.ConfigOpen || !ConfigScreenDefined(state.definition)) return false;
    // The lock is taken and the menus refreshed before opening; if OpenConfigScreen fails, the
    // lock is set back to false and the menus refreshed again.
    state.run.MenuLock = true;
    RefreshMenus(state);
    if (OpenConfigScreen(state.menusContext, state.configScreen)) return true;
    state.run.MenuLock = false;
    RefreshMenus(state);
    return false;
}

void RunConfigScreenRequests(EngineState& state) {
    if (!state.run.ConfigOpen || state.configScreen.request == ConfigRequest::None) return;
    // The request is cleared before the screen closes, so each request runs once.
    const ConfigRequest request = std::exchange(state.configScreen.request, ConfigRequest::None);
    CloseConfigScreen(state.menusContext, state.configScreen);
    ApplyInputSettings(state);
    RefreshMenus(state);
    // The dialog reads the store when it opens: the screen has just
    // written its settings there.
    if (request == ConfigRequest::CloseForDialog) OpenSettingsDialog(state);
}

void ConfigScreenButtonDown(EngineState& state, bool leftButton) {
    // Only the left button reaches the screen, and input settings are applied after each press,
    // since a click may change them.
    if (!leftButton) return;
    ConfigMouseDown(state.menusContext, state.configScreen, state.input.mouseX, state.input.mouseY);
    ApplyInputSettings(state);
}

void ConfigScreenButtonUp(EngineState& state) {
    ConfigMouseUp(state.menusContext, state.configScreen);
}

void ConfigScreenPointerMoved(EngineState& state, int x, int y) {
    ConfigMouseMove(state.menusContext, state.configScreen, x, y);
}

}  // namespace vellum
