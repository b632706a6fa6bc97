#pragma once

namespace vellum {

struct EngineState;

// The player's settings that the script engine reads.

// `Delay` = 0: text is typed one character per step.
bool TypedTextEnabled(const EngineState& state);
// `BreakonSelect`: skip and auto mode stop at decision points.
bool BreakOnSelectEnabled(const EngineState& state);
// `Seen`: skip stops at text not read before.
bool SkipStopsAtUnreadText(const EngineState& state);
// `EFX_CUT`: skip mode suppresses special effects.
bool EffectCutEnabled(const EngineState& state);

}  // namespace vellum
