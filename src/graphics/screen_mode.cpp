/*
 * Switches the game window between a normal window, an exclusive 800x600 display mode and a
 * borderless window at the desktop origin, through the platform Display. ScreenModeState holds the
 * requested SMode, the geometry to restore and the menu visibility. FullScreenMode is set only
 * after a display mode change succeeded. Entering full screen first saves the geometry, removes
 * the border, moves the window to the origin and hides the menus. Exclusive mode then tries
 * FullScreenAttempts in order and otherwise falls back to a sizeable window. Mode changes are
 * written back to the settings.
 */
#include "graphics/screen_mode.h"

#include <algorithm>
#include <string>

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
    // Only the "SMode" key is written to the settings backend.
    WriteSettings(context.settings, *context.platform.settingsBackend, {"SMode"});
}

constexpr int kFullScreenDepths[] = {24, 32, 16};

Display& display(GraphicsContext& context) {
    return *context.platform.display;
}

void RestoreWindow(GraphicsContext& context, WindowBorder border) {
    // This needs the savedGeometry that EnterFullScreen stored. The menus come back before the
    // border and geometry are set.
    SetMenuItemsVisible(context, true);
    display(context).SetBorder(border);
    display(context).SetGeometry(context.screen.savedGeometry);
}

std::string Described(const FullScreenAttempt& attempt) {
    if (attempt.kind == FullScreenKind::Desktop)
        return "full screen at the desktop's resolution, the stage scaled";
    return "exclusive full screen, 800x600 at " + std::to_string(attempt.bitsPerPixel) + " bits per pixel";
}

bool SwitchDisplayMode(GraphicsContext& context) {
    Display& d = display(context);
    // The attempts are tried in list order, and the first one the display enters ends the search.
    for (const FullScreenAttempt& a : FullScreenAttempts(d.ExclusiveDepths(kStageWidth, kStageHeight))) {
        const bool entered = a.kind == FullScreenKind::Exclusive
                                 ? d.EnterExclusiveMode(kStageWidth, kStageHeight, a.bitsPerPixel)
                                 : d.EnterDesktopFullScreen();
        if (entered) {
            LogInfo("screen mode: " + Described(a));
            return true;
        }
    }
    LogInfo("screen mode: no full screen can be had; a sizeable window instead");
    return false;
}

}  // namespace

std::vector<FullScreenAttempt> FullScreenAttempts(std::span<const int> offeredDepths) {
    std::vector<FullScreenAttempt> attempts;
    // The order comes from kFullScreenDepths, not from the offered list, and each depth is added
    // at most once. With offered depths {16, 32} the list is exclusive 32, exclusive 16, then
    // desktop. The desktop attempt is always last, so the list is never empty.
    for (int depth : kFullScreenDepths)
        if (std::find(offeredDepths.begin(), offeredDepths.end(), depth) != offeredDepths.end())
            attempts.push_back({FullScreenKind::Exclusive, depth});
    attempts.push_back({FullScreenKind::Desktop, 0});
    return attempts;
}

void EnterFullScreen(GraphicsContext& context) {
    ScreenModeState& screen = context.screen;
    // The function does nothing while a display mode is already in effect or when the mode is the
    // plain window.
    if (screen.FullScreenMode || screen.SMode == kScreenWindow) return;
    screen.savedGeometry = display(context).Geometry();
    display(context).SetBorder(WindowBorder::None);
    WindowGeometry atOrigin = screen.savedGeometry;
    atOrigin.left = atOrigin.top = 0;
    display(context).SetGeometry(atOrigin);
    SetMenuItemsVisible(context, false);
    // The borderless mode stops here, with the window at the origin and FullScreenMode still
    // false.
    if (screen.SMode != kScreenExclusive) return;
    if (SwitchDisplayMode(context)) {
        screen.FullScreenMode = true;
        return;
    }
    // When no attempt succeeds, SMode stays exclusive but the window comes back with a sizeable
    // border at its saved geometry.
    screen.FullScreenMode = false;
    RestoreWindow(context, WindowBorder::Sizeable);
}

void LeaveFullScreen(GraphicsContext& context) {
    ScreenModeState& screen = context.screen;
    // Only a changed display mode is undone here. A borderless window, which never set
    // FullScreenMode, is left as it is.
    if (!screen.FullScreenMode) return;
    screen.FullScreenMode = false;
    display(context).LeaveExclusiveMode();
    RestoreWindow(context, WindowBorder::Single);
}

void DropFullScreen(GraphicsContext& context) {
    ScreenModeState& screen = context.screen;
    // The window is restored and mode 0 is stored whatever the current state.
    screen.FullScreenMode = false;
    screen.SMode = kScreenWindow;
    RestoreWindow(context, WindowBorder::Single);
    StoreScreenModeSetting(context);
}

void SetMenuItemsVisible(GraphicsContext& context, bool visible) {
    // The host hears about menu changes only when the visibility actually changes.
    if (context.screen.menuItemsVisible == visible) return;
    context.screen.menuItemsVisible = visible;
    context.host.MenusChanged();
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
        // Both switches run inside one BusyScope on the run state. Each has a 100 ms sleep and a
        // host pump beside it: before leaving and after entering.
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
    // The mode is stored even when entering full screen fell back to a window.
    StoreScreenModeSetting(context);
}

}  // namespace vellum
