#include "graphics/stage_layers.h"

#include "core/engine_state.h"

namespace vellum {

void ComposeStage(EngineState&) {}

void ApplyStageEffect(EngineState&) {}

void ReadCompositeLists(EngineState&) {}

void ResetStageLayers(EngineState&) {}

}  // namespace vellum
