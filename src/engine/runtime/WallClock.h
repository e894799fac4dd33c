// The device's local clock, injectable so tests and tools can move through days.
// Gameplay timers use Time; only dates (lives refill, daily bonus) read this clock.
#pragma once

#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Never before Earliest() nor after Latest(): whatever the mode, a clock out there (set to
    // the far future, or run fast with --clock-speed for long) stops at the edge, warned once.
    static TimePoint Now();

    // The stored date-times are read back only for years 1900 to 2200; these keep a day of
    // margin, so the local date is inside those years in every time zone.
    static constexpr TimePoint Earliest() {
        return std::chrono::sys_days{std::chrono::year{1900} / 1 / 2};
    }
    static constexpr TimePoint Latest() {
        return std::chrono::sys_days{std::chrono::year{2200} / 12 / 30};
    }

    // Use the system clock (the default).
    static void UseSystemClock();
    // From now on the clock reads `start`, advancing `speed` seconds for every
    // second of game time (so headless runs with a fixed frame time repeat).
    static void UseGameTimeClock(TimePoint start, double speed = 1.0);
    // Tests: a clock that only moves when told to.
    static void SetFixed(TimePoint t);
    static void Advance(std::chrono::seconds s);
    static bool IsInjected();

private:
    static TimePoint Held(TimePoint t);

    enum class Mode { System, GameTime, Fixed };
    static inline Mode mode_ = Mode::System;
    static inline TimePoint base_{};
    static inline double baseGameTime_ = 0.0;
    static inline double speed_ = 1.0;
};

}  // namespace engine
