#include "settings/script_settings_entry.h"

#include "core/engine_state.h"

namespace vellum {

bool TypedTextEnabled(const EngineState& state) { return state.settings.Delay == 0; }

bool BreakOnSelectEnabled(const EngineState& state) { return state.settings.BreakonSelect != 0; }

bool SkipStopsAtUnreadText(const EngineState& state) { return state.settings.Seen != 0; }

bool EffectCutEnabled(const EngineState& state) { return state.settings.EFX_CUT != 0; }

}  // namespace vellum
