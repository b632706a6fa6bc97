#pragma once

namespace vellum {

struct EngineState;

// Idle pass while the backlog screen is open.
void BacklogTick(EngineState& state);
// Shows the panic picture over the stage.
void ShowPanicPicture(EngineState& state);

}  // namespace vellum
