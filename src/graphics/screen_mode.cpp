#include "graphics/screen_mode.h"
#include "base/run_scopes.h"

#include "base/log.h"
#include "graphics/graphics_context.h"
#include "platform/clock.h"
#include "settings/settings_store.h"

namespace vellum {
namespace {

// Stores the screen mode in effect with the player's settings.
void StoreScreenModeSetting(GraphicsContext& context) {
    context.settings.SMode = context.screen.SMode;
    WriteSettings(context.settings, *context.platform.settingsBackend, {"SMode"});
}

constexpr int kFullScreenDepths[] = {24, 32, 16};

Display& display(GraphicsContext& context) {
    return *context.platform.display;
}

void RestoreWindow(GraphicsContext& context, WindowBorder border) {
    SetMenuItemsVisible(context, true);
    display(context).SetBorder(border);
    display(context).SetGeometry(context.screen.savedGeometry);
}

bool SwitchDisplayMode(GraphicsContext& context) {
    for (int depth : kFullScreenDepths) {
        if (display(context).EnterExclusiveMode(kStageWidth, kStageHeight, depth)) {
            LogInfo("full screen at " + std::to_string(depth) + " bits per pixel");
            return true;
        }
    }
    return false;
}

}  // namespace

void EnterFullScreen(GraphicsContext& context) {
    ScreenModeState& screen = context.screen;
    if (screen.FullScreenMode || screen.SMode == kScreenWindow) return;
    screen.savedGeometry = display(context).Geometry();
    display(context).SetBorder(WindowBorder::None);
    WindowGeometry atOrigin = screen.savedGeometry;
    atOrigin.left = atOrigin.top = 0;
    display(context).SetGeometry(atOrigin);
    SetMenuItemsVisible(context, false);
    if (screen.SMode != kScreenExclusive) return;
    if (SwitchDisplayMode(context)) {
        screen.FullScreenMode = true;
        return;
    }
    screen.FullScreenMode = false;
    RestoreWindow(context, WindowBorder::Sizeable);
}

void LeaveFullScreen(GraphicsContext& context) {
    ScreenModeState& screen = context.screen;
    if (!screen.FullScreenMode) return;
    screen.FullScreenMode = false;
    display(context).LeaveExclusiveMode();
    RestoreWindow(context, WindowBorder::Single);
}

void DropFullScreen(GraphicsContext& context) {
    ScreenModeState& screen = context.screen;
    screen.FullScreenMode = false;
    screen.SMode = kScreenWindow;
    RestoreWindow(context, WindowBorder::Single);
    StoreScreenModeSetting(context);
}

void SetMenuItemsVisible(GraphicsContext& context, bool visible) {
    context.screen.menuItemsVisible = visible;
}

bool IsFullScreen(GraphicsContext& context) {
    return context.screen.FullScreenMode;
}

void EnterFullScreenIfSet(GraphicsContext& context) {
    if (context.screen.SMode != kScreenWindow) EnterFullScreen(context);
}

void ApplyScreenModeSetting(GraphicsContext& context, int sMode) {
    ScreenModeState& screen = context.screen;
    screen.SMode = sMode;
    // Only the exclusive mode sets FullScreenMode: the borderless mode is
    // entered again each time it is applied, leaving it for a window waits
    // for the next start, and the exclusive mode is left for it at once.
    const bool alreadyInEffect = screen.FullScreenMode ? sMode == kScreenExclusive : sMode == kScreenWindow;
    if (alreadyInEffect) return;
    {
        BusyScope busy(context.run);
        if (screen.FullScreenMode) {
            context.platform.clock->SleepMs(100);
            context.host.Pump();
            LeaveFullScreen(context);
        }
        if (sMode != kScreenWindow) {
            EnterFullScreen(context);
            context.platform.clock->SleepMs(100);
            context.host.Pump();
        }
    }
    StoreScreenModeSetting(context);
}

}  // namespace vellum
