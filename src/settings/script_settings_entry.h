#pragma once

namespace vellum {

struct SettingsStore;

// The player's settings that the script engine reads.

// `Delay` = 0: text is typed one character per step.
bool TypedTextEnabled(const SettingsStore& settings);
// `BreakonSelect`: skip and auto mode stop at decision points.
bool BreakOnSelectEnabled(const SettingsStore& settings);
// `Seen`: skip stops at text not read before.
bool SkipStopsAtUnreadText(const SettingsStore& settings);
// `EFX_CUT`: skip mode suppresses special effects.
bool EffectCutEnabled(const SettingsStore& settings);

}  // namespace vellum
