#pragma once
#include <cstdint>

namespace vellum {

// Milliseconds since the engine started. The SDL clock follows the wall
// clock; the headless clock is virtual: sleeping advances it at once, so every
// timing rule runs exactly and a minute of play takes milliseconds.
//
// Every loop that waits for time to pass must sleep through this interface,
// never spin on nowMs(): under the virtual clock only sleeping moves time.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint64_t NowMs() = 0;
    virtual void SleepUntilMs(std::uint64_t deadline) = 0;
    void SleepMs(std::uint64_t ms) { SleepUntilMs(NowMs() + ms); }
    // Seconds of the calendar clock, for seeding. The virtual clock has no
    // calendar: it counts its own seconds, so headless runs repeat exactly.
    virtual std::uint64_t WallClockSeconds() { return NowMs() / 1000; }
};

}  // namespace vellum
