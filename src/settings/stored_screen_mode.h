#pragma once

namespace vellum {

struct EngineState;

// Writes the screen mode in effect (state.screen.SMode) to the settings store.
void StoreScreenModeSetting(EngineState& state);

}  // namespace vellum
