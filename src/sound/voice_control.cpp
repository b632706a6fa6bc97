#include "sound/voice_control.h"

#include "core/engine_state.h"

namespace vellum {

void StopVoice(EngineState&) {}

}  // namespace vellum
