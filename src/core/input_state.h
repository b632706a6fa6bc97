#pragma once
#include <optional>

#include "graphics/surface.h"
#include "menus/menu_items.h"

namespace vellum {

// The player's input assignments (copied from the settings at start-up) and
// what input remembers between events.
struct InputState {
    int RC_MODE = 0;          // right-button action
    int WHEEL_MODE = 0;       // 0: wheel up enters page review; else opens the backlog
    bool CS_SWAP = false;     // Ctrl and Shift exchanged
    bool CV_THROUGH = false;  // a click does not stop the playing voice
    int Delay = 0;            // 0: typed text; a click completes the text up to the next wait
    int mouseX = 0, mouseY = 0;
    bool mouseMoved = false;        // since the timer last looked
    bool pointerOnStage = true;     // false once the pointer left the stage
    bool pointerWasOnStage = true;  // where the timer saw it last
    bool wheelGuard = false;
    // Taken at input time, run at the next idle pass (never inside an
    // effect): a chosen menu item, the script's pending click action that a
    // click set off.
    std::optional<MenuItemId> chosenMenuItem;
    int pendingClickAction = 0;
    Surface keptBackBuffer;  // the window picture while the text window is hidden
};

}  // namespace vellum
