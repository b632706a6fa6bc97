#pragma once

namespace vellum {

struct EngineState;

bool IsFullScreen(EngineState& state);
// Enter full screen at start when the settings ask for it.
void EnterFullScreenIfSet(EngineState& state);
// Back to the window mode (the window was resized, or the engine closes).
void LeaveFullScreen(EngineState& state);

}  // namespace vellum
