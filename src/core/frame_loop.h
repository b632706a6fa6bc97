#pragma once

namespace vellum {

struct EngineState;

constexpr int kTimerIntervalMs = 55;  // Timer1
constexpr int kFrameFloorMs = 20;     // shortest idle pass

// One frame: runs one interpreter step (or the tick of the open screen),
// advances a background animation and sleeps to the 20 ms floor, or to
// 4 x AutoSpeed + 15 ms while auto mode runs the script.
void AppIdle(EngineState& state);

// The 55 ms timer: counts down waits, ends waits in auto mode, animates the
// click-wait icon, polls sound and drives the timers of the open screens.
void Timer1Timer(EngineState& state);

// Timer ticks an auto-mode wait lasts: C / (G + 12 - S) + 2 S + 2, with C the
// characters on the page, G the auto gauge maximum and S the auto speed.
int ComputeAutoTicks(int pageCharacters, int gaugeMaximum, int autoSpeed);

}  // namespace vellum
