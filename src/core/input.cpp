#include "core/input.h"

#include "core/engine_state.h"
#include "platform/input_event.h"

namespace vellum {

void RouteInput(EngineState&, const InputEvent&) {}

}  // namespace vellum
