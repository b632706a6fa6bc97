#pragma once
#include <cstdint>
#include <string_view>

namespace vellum {

struct ChoicesContext;
struct VariableBanks;

// The string variable that names the game's own decision sound; while it is
// empty the decision plays "SSE01".
inline constexpr int kDecisionSoundVariable = 7;
// The string variable that names the sound a click map plays on a new region.
inline constexpr int kRegionHoverSoundVariable = 6;

// The decision sound: the game's own (string variable 7) or "SSE01".
std::string_view DecisionSoundName(const VariableBanks& vars);

// The first step of every decision (choice menu, click map, selection tree):
// the decision sound, then the decided number into the choice record while
// it records.
void PlayDecisionAndRecord(ChoicesContext& context, int choice);

// The script goes on at `position` after a decision: the click map's
// time-out is cleared, the `backto` mark (S010) too, and the interpreter
// fetches a new line at its next turn.
void ContinueAfterDecision(ChoicesContext& context, std::int32_t position);

// The player's decision on the open choice menu or click map (a left click,
// Enter or Z; on a click map also a right click). Nothing while nothing is
// under the pointer.
void Decide(ChoicesContext& context);

// The return to the title: an open standard-layout menu gives the screen
// before it back, a click map its pointer shape and time-out, and a replay
// goes on recording.
void CloseChoicesForTitle(ChoicesContext& context);

}  // namespace vellum
