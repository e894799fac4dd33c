// The device's local clock, injectable so tests and tools can move through days.
// Gameplay timers use Time; only dates (lives refill, daily bonus) read this clock.
#pragma once

#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();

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
    enum class Mode { System, GameTime, Fixed };
    static inline Mode mode_ = Mode::System;
    static inline TimePoint base_{};
    static inline double baseGameTime_ = 0.0;
    static inline double speed_ = 1.0;
};

}  // namespace engine
