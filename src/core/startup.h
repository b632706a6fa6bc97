#pragma once

namespace vellum {

struct EngineState;

// Start-up: archives, game definition, settings, surfaces, system data and
// the data scripts, in that order. May set QuitRequested or StartPending.
void RunStartup(EngineState& state);
// The first idle pass after start-up: black stage, script "main", sound on.
void StartGame(EngineState& state);
// The play settings that input works with (the right button, the wheel,
// Ctrl and Shift, clicks over voices, typed text), taken from the store
// again after the settings changed.
void ApplyInputSettings(EngineState& state);

}  // namespace vellum
