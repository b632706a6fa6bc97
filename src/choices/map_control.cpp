#include "choices/map_control.h"

#include "core/engine_state.h"

namespace vellum {

void MapControlTick(EngineState&) {}

void ReadMapControlData(EngineState&) {}

void DrawDatePanel(EngineState&) {}

}  // namespace vellum
