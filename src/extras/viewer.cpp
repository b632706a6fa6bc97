#include "extras/viewer.h"

#include "core/engine_state.h"

namespace vellum {

void ViewerTick(EngineState&) {}

void ReadViewerLists(EngineState&) {}

}  // namespace vellum
