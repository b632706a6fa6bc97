#include "graphics/screen_mode.h"

#include "core/engine_state.h"
#include "core/log.h"
#include "core/main_window.h"
#include "platform/clock.h"
#include "settings/stored_screen_mode.h"

namespace vellum {
namespace {

constexpr int kFullScreenDepths[] = {24, 32, 16};

Display& display(EngineState& state) { return *state.platform.display; }

void restoreWindow(EngineState& state, WindowBorder border) {
    SetMenuItemsVisible(state, true);
    display(state).setBorder(border);
    display(state).setGeometry(state.screen.savedGeometry);
}

bool switchDisplayMode(EngineState& state) {
    for (int depth : kFullScreenDepths) {
        if (display(state).enterExclusiveMode(kStageWidth, kStageHeight, depth)) {
            logInfo("full screen at " + std::to_string(depth) + " bits per pixel");
            return true;
        }
    }
    return false;
}

}  // namespace

void EnterFullScreen(EngineState& state) {
    ScreenModeState& screen = state.screen;
    if (screen.FullScreenMode || screen.SMode == kScreenWindow) return;
    screen.savedGeometry = display(state).geometry();
    display(state).setBorder(WindowBorder::None);
    WindowGeometry atOrigin = screen.savedGeometry;
    atOrigin.left = atOrigin.top = 0;
    display(state).setGeometry(atOrigin);
    SetMenuItemsVisible(state, false);
    if (screen.SMode != kScreenExclusive) return;
    if (switchDisplayMode(state)) {
        screen.FullScreenMode = true;
        return;
    }
    screen.FullScreenMode = false;
    restoreWindow(state, WindowBorder::Sizeable);
}

void LeaveFullScreen(EngineState& state) {
    ScreenModeState& screen = state.screen;
    if (!screen.FullScreenMode) return;
    screen.FullScreenMode = false;
    display(state).leaveExclusiveMode();
    restoreWindow(state, WindowBorder::Single);
}

void DropFullScreen(EngineState& state) {
    ScreenModeState& screen = state.screen;
    screen.FullScreenMode = false;
    screen.SMode = kScreenWindow;
    restoreWindow(state, WindowBorder::Single);
    StoreScreenModeSetting(state);
}

void SetMenuItemsVisible(EngineState& state, bool visible) { state.screen.menuItemsVisible = visible; }

bool IsFullScreen(EngineState& state) { return state.screen.FullScreenMode; }

void EnterFullScreenIfSet(EngineState& state) {
    if (state.screen.SMode != kScreenWindow) EnterFullScreen(state);
}

void ApplyScreenModeSetting(EngineState& state, int sMode) {
    ScreenModeState& screen = state.screen;
    screen.SMode = sMode;
    // The borderless mode never sets FullScreenMode, so applying it again
    // re-enters it each time.
    if (screen.FullScreenMode == (sMode != kScreenWindow)) return;
    state.run.Busy = true;
    if (screen.FullScreenMode) {
        state.platform.clock->sleepMs(100);
        Pump(state);
        LeaveFullScreen(state);
    }
    if (sMode != kScreenWindow) {
        EnterFullScreen(state);
        state.platform.clock->sleepMs(100);
        Pump(state);
    }
    state.run.Busy = false;
    StoreScreenModeSetting(state);
}

}  // namespace vellum
