#include "save/system_data.h"

#include "core/engine_state.h"

namespace vellum {

void WriteSystemData(EngineState&) {}

void ReadSystemData(EngineState&) {}

void ReadRecollectionRecords(EngineState&) {}

}  // namespace vellum
