#include "graphics/transitions.h"

#include "core/engine_state.h"
#include "core/main_window.h"

namespace vellum {

// Until the transition kinds exist every kind is a cut.
void RunTransition(EngineState& state, int) {
    CopyToWindow(state, state.surfaces.BackBuffer);
    state.run.Busy = false;
}

}  // namespace vellum
