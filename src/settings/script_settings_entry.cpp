#include "settings/script_settings_entry.h"

#include "core/engine_state.h"

namespace vellum {

// The settings' defaults until the settings store answers.
bool TypedTextEnabled(const EngineState&) {
    return true;
}
bool BreakOnSelectEnabled(const EngineState&) {
    return true;
}
bool SkipStopsAtUnreadText(const EngineState&) {
    return true;
}
bool EffectCutEnabled(const EngineState&) {
    return true;
}

}  // namespace vellum
