#pragma once
#include <string_view>
#include <vector>

#include "extras/roll_script.h"

namespace vellum {

struct StaffRollContext;
struct StaffRollState;

// The first staff-roll player: pictures faded in over the stage, text blocks
// faded in and out inside a text rectangle, music and waits on a time line.
// It runs inside the command with RunMode 3; the player cannot stop it, only
// the window's close handling pauses, resumes or stops it.

// Plays roll script `name`; false, with nothing changed, when it cannot be read.
bool RollPlay(StaffRollContext& context, std::string_view name);
// Plays steps already read.
void RollPlaySteps(StaffRollContext& context, const std::vector<RollStep>& steps);

// The close handling's requests: pause while the exit question is up, then
// resume; stop when the player chose to exit (both players stop).
enum class RollRequestKind { Pause, Resume, Stop };
void RollRequest(StaffRollState& rolls, RollRequestKind kind);

}  // namespace vellum
