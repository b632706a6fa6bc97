#pragma once

namespace vellum {

struct EngineState;

// Presents BackBuffer, starting from PreviousFrame, with a transition kind;
// clears Busy when done.
void RunTransition(EngineState& state, int kind);

}  // namespace vellum
