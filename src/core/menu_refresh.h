#pragma once

namespace vellum {

struct EngineState;

// Recomputes which menu items and bar buttons are enabled from the save/load
// permission (S000) and the story controls (S028). Called whenever a script
// assigns either of them, when a screen opens or closes, and at start-up.
void RefreshMenus(EngineState& state);

}  // namespace vellum
