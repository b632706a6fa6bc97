/*
 * Finishes building EngineState once its members exist: it points the compositor at the
 * text-window painter and the quick-button redraws, installs the date panel and recollection, and
 * then registers the screens.
 */
#include "core/engine_state.h"

#include "core/play_modes.h"

#include "choices/map_control.h"
#include "extras/recollection_screen.h"

namespace vellum {

EngineState::EngineState(const PlatformServices& services) : platform(services) {
    compositor.textWindow = &textWindowPainter;
    compositor.redrawButtons = [this](int mode) { vellum::RedrawQuickButtons(*this, mode); };
    compositor.windowOverlays.push_back([this] { vellum::RedrawQuickButtons(*this, kRedrawBackBuffer); });
    InstallDatePanel(mapScreensContext);
    InstallRecollection(recollectionContext);
    RegisterScreens(screens, screenStack);
}

}  // namespace vellum
