#include "core/engine_state.h"

#include "core/input.h"
#include "core/main_window.h"
#include "core/map_screen_routing.h"
#include "core/output_paths.h"
#include "core/quick_button_routing.h"
#include "core/recollection_routing.h"

namespace vellum {

EngineState::EngineState(const PlatformServices& services) : platform(services) {
    compositor.textWindow = &textWindowPainter;
    InstallQuickButtons(*this);
    InstallMapScreens(*this);
    InstallRecollectionScreen(*this);
}

void CoreEngineHost::Pump() {
    vellum::Pump(state_);
}

void CoreEngineHost::RequestClose() {
    vellum::RequestClose(state_);
}

void CoreEngineHost::StopSkip() {
    vellum::StopSkip(state_);
}

std::string CoreEngineHost::SaveDirectory() const {
    return vellum::SaveDirectory(state_);
}

bool CoreEngineHost::WindowClosed() const {
    return state_.window.closed;
}

}  // namespace vellum
