#pragma once

namespace vellum {

struct EngineState;

// The game's configuration screen between the window's input and the
// screen itself.

// Opens the screen (the caller played the opening sound); false when the
// game has none or its pictures cannot be loaded, with nothing changed.
bool OpenConfigScreenInGame(EngineState& state);
// At each idle pass: closes the screen when a click asked for it, and then
// opens the settings dialog when that was the detail button.
void RunConfigScreenRequests(EngineState& state);

void ConfigScreenButtonDown(EngineState& state, bool leftButton);
void ConfigScreenButtonUp(EngineState& state);
void ConfigScreenPointerMoved(EngineState& state, int x, int y);

}  // namespace vellum
