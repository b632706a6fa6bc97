#pragma once
#include <cstdint>

namespace vellum {

struct EngineState;

constexpr int kTimerIntervalMs = 55;  // Timer1
constexpr int kFrameFloorMs = 20;     // shortest idle pass

// One frame: the screens' idle pass (in play, one interpreter step) and a
// sleep to the 20 ms floor, or to 4 x AutoSpeed + 15 ms while auto mode runs
// the script.
void AppIdle(EngineState& state);

// The 55 ms timer: polls sound, then the screens' tick (in play it counts
// down waits, ends waits in auto mode and animates the click-wait icon).
void Timer1Timer(EngineState& state);

}  // namespace vellum
