#pragma once

namespace vellum {

struct EngineState;

// One interpreter step: runs script lines until one ends the step (a wait, a
// typed character, a command that ends the step, the end of a text line, the
// end of the script).
void RunInterpreterStep(EngineState& state);

// CharDelay 1; no instant text, wait, timed wait or interaction; cursor (0, 0).
void ResetTextFlow(EngineState& state);


// The auto-mode countdown of a wait that starts now.
void ComputeWaitAutoTicks(EngineState& state);

}  // namespace vellum
