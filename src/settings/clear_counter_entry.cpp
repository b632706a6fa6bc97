/*
 * Hands the script's clear-counter increment to the settings backend held in the engine's platform
 * state.
 */
#include "settings/clear_counter_entry.h"

#include "core/engine_state.h"
#include "settings/settings_store.h"

namespace vellum {

int IncrementClearCounter(EngineState& state) { return IncrementClearCounter(state.platform.settingsBackend); }

}  // namespace vellum
