/*
 * Turns stored settings integers into the yes/no switches the script engine checks.
 */
#include "settings/script_settings_entry.h"

#include "settings/settings_store.h"

namespace vellum {

// Only a Delay of exactly 0 means typed text; any other stored number shows whole lines.
bool TypedTextEnabled(const SettingsStore& settings) {
    return settings.Delay == 0;
}

bool BreakOnSelectEnabled(const SettingsStore& settings) {
    return settings.BreakonSelect != 0;
}

bool SkipStopsAtUnreadText(const SettingsStore& settings) {
    return settings.Seen != 0;
}

bool EffectCutEnabled(const SettingsStore& settings) {
    return settings.EFX_CUT != 0;
}

}  // namespace vellum
