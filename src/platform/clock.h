#pragma once
#include <cstdint>

namespace vellum {

// A moment of the local calendar, as saves record it.
struct CalendarTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The fixed calendar of runs without a wall clock: 2000-01-01 00:00:00
// plus `seconds` (the proleptic Gregorian calendar, days to civil date).
inline CalendarTime FixedCalendarTime(std::uint64_t seconds) {
    const std::int64_t days = std::int64_t(seconds / 86400) + 10957;  // 1970-01-01 to 2000-01-01
    const std::int64_t z = days + 719468;
    const std::int64_t era = z / 146097;
    const std::int64_t dayOfEra = z - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    CalendarTime t;
    t.day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    t.month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    t.year = int(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    const std::uint64_t secondOfDay = seconds % 86400;
    t.hour = int(secondOfDay / 3600);
    t.minute = int(secondOfDay / 60 % 60);
    t.second = int(secondOfDay % 60);
    return t;
}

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
    // The local date and time. The virtual clock's calendar starts at
    // 2000-01-01 00:00:00 and advances with it, so what a headless run
    // writes is the same on every run.
    virtual CalendarTime LocalTime() { return FixedCalendarTime(NowMs() / 1000); }
};

}  // namespace vellum
