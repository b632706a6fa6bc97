#pragma once

namespace vellum {

struct EngineState;
struct InputEvent;

// Routes a mouse, wheel or key event to what owns it now: a prompt, an
// interactive element, the backlog, a running effect or the script's wait.
// Input never runs script code itself; it only changes run-state values.
void RouteInput(EngineState& state, const InputEvent& event);

}  // namespace vellum
