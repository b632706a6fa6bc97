#pragma once

namespace vellum {

struct EngineState;

// The quick buttons and the auto-speed gauge as the core drives them: their
// actions reach the play modes, the dialogs and the saving through hooks
// set here, and the input handlers call the functions below.

// Once, when the engine is built: the hooks and the compositor's painters.
void InstallQuickButtons(EngineState& state);
// Start-up: the button sheets and the gauge pictures.
void LoadQuickButtons(EngineState& state);
// Mode 0 into BackBuffer, 1 also on the window, 2 into the composed window.
void RedrawQuickButtons(EngineState& state, int mode);
// A left click in play: the gauge (while auto mode runs) first, then the
// quick buttons. True when one of them took the click.
bool GaugeTakesClick(EngineState& state);
bool QuickButtonsTakeClick(EngineState& state);
// The pointer moved in play.
void QuickButtonsPointerMoved(EngineState& state, int x, int y);
// A mouse button went up in play.
void QuickButtonsReleased(EngineState& state);
// The Up and Down keys in play.
void QuickButtonsKey(EngineState& state, int key);

}  // namespace vellum
