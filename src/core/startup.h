#pragma once

namespace vellum {

struct EngineState;

// Start-up: archives, game definition, settings, surfaces, system data and
// the data scripts, in that order. May set QuitRequested or StartPending.
void RunStartup(EngineState& state);
// The first idle pass after start-up: black stage, script "main", sound on.
void StartGame(EngineState& state);

}  // namespace vellum
