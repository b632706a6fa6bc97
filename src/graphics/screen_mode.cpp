#include "graphics/screen_mode.h"

#include "core/engine_state.h"

namespace vellum {

bool IsFullScreen(EngineState&) { return false; }

void EnterFullScreenIfSet(EngineState&) {}

void LeaveFullScreen(EngineState&) {}

}  // namespace vellum
