#pragma once

namespace vellum {

struct EngineState;

// One interpreter step: runs script lines until one ends the step.
void RunInterpreterStep(EngineState& state);

}  // namespace vellum
