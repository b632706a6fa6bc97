#pragma once

namespace vellum {

struct EngineState;

// Builds Stage from the background, the characters and the overlay.
void ComposeStage(EngineState& state);
// The colour effect of S011 over the composed stage.
void ApplyStageEffect(EngineState& state);

}  // namespace vellum
