#pragma once

namespace vellum {

struct EngineState;

// Builds Stage from the background, the characters and the overlay.
void ComposeStage(EngineState& state);
// The colour effect of S011 over the composed stage.
void ApplyStageEffect(EngineState& state);
// Start-up: the composite picture lists "_sprset" and "_bgset".
void ReadCompositeLists(EngineState& state);
// A new game: forget the last background and character names and put the
// characters back to their initial positions.
void ResetStageLayers(EngineState& state);

}  // namespace vellum
