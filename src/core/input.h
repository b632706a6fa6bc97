#pragma once
#include <cstdint>
#include <optional>

#include "graphics/surface.h"
#include "menus/menu_items.h"

namespace vellum {

struct EngineState;
struct InputEvent;

// The player's input assignments (copied from the settings at start-up) and
// what input remembers between events.
struct InputState {
    int RC_MODE = 0;          // right-button action
    int WHEEL_MODE = 0;       // 0: wheel up enters page review; else opens the backlog
    bool CS_SWAP = false;     // Ctrl and Shift exchanged
    bool CV_THROUGH = false;  // a click does not stop the playing voice
    int Delay = 0;            // 0: typed text; a click completes the text up to the next wait
    int mouseX = 0, mouseY = 0;
    bool mouseMoved = false;
    bool wheelGuard = false;
    // Taken at input time, run at the next idle pass (never inside an
    // effect): a chosen menu item, a prompt answered yes (its kind), the
    // script's pending click action that a click set off.
    std::optional<MenuItemId> chosenMenuItem;
    int answeredPrompt = 0;
    int pendingClickAction = 0;
    Surface keptBackBuffer;  // the window picture while the text window is hidden
};

// Routes a mouse, wheel or key event to what owns it now: a prompt, an
// interactive element, the backlog, a running effect or the script's wait.
// Input never runs script code itself; it only changes run-state values.
void RouteInput(EngineState& state, const InputEvent& event);

void PBMouseDown(EngineState& state, bool leftButton);
void PBMouseUp(EngineState& state, bool leftButton);
void PBMouseMove(EngineState& state, int x, int y);
void FormMouseWheel(EngineState& state, int delta);
void FormKeyDown(EngineState& state, int key);
void FormKeyUp(EngineState& state, int key);
void FormKeyPress(EngineState& state, char32_t character);

// The input handlers of play (RunMode 0), routed by run mode.
void ClickInPlay(EngineState& state, bool leftButton);
void ReleaseInPlay(EngineState& state, bool leftButton);
void WheelInPlay(EngineState& state, int delta);
void KeyDownInPlay(EngineState& state, int key);

void StartSkip(EngineState& state);
void StopSkip(EngineState& state);
void StartAuto(EngineState& state);
// The player's right-button assignment (RC_MODE).
void RightButtonAction(EngineState& state);
// Hides the text window (only while S028 allows it) and shows it again.
void HideTextWindow(EngineState& state);
void RestoreTextWindow(EngineState& state);

}  // namespace vellum
