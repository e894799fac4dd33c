// Wall clock modes: system, driven by game time, or fixed for tests.
// Game-time mode keeps date logic deterministic under a fixed frame time.
#include "engine/runtime/WallClock.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {

using Seconds = std::chrono::duration<double>;

std::atomic<bool> gWarned{false};

void WarnOnce() {
    if (!gWarned.exchange(true))
        LogWarning("the device clock is outside 1900 to 2200, which the game cannot store; it "
                   "stays at the nearest end");
}

// Seconds since 1970, as a double: three hundred years of the clock's own nanoseconds do not
// fit its type, so differences across the whole span are taken here.
double EpochSeconds(WallClock::TimePoint t) {
    return static_cast<double>(std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count());
}

}  // namespace

WallClock::TimePoint WallClock::Held(TimePoint t) {
    if (t >= Earliest() && t <= Latest()) return t;
    WarnOnce();
    return std::clamp(t, Earliest(), Latest());
}

WallClock::TimePoint WallClock::Now() {
    switch (mode_) {
        case Mode::System: return Held(std::chrono::system_clock::now());
        case Mode::Fixed: return Held(base_);
        case Mode::GameTime: {
            // In seconds as a double, and no further than either edge: a fast clock over a long
            // run would otherwise overflow the clock before it could be held.
            double elapsed = (Time::time() - baseGameTime_) * speed_;
            if (std::isnan(elapsed)) elapsed = 0.0;
            const TimePoint base = Held(base_);
            const double back = EpochSeconds(base) - EpochSeconds(Earliest());
            const double ahead = EpochSeconds(Latest()) - EpochSeconds(base);
            if (elapsed > ahead) return WarnOnce(), Latest();
            if (elapsed < -back) return WarnOnce(), Earliest();
            return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(Seconds(elapsed));
        }
    }
    return Held(std::chrono::system_clock::now());
}

void WallClock::UseSystemClock() { mode_ = Mode::System; }

void WallClock::UseGameTimeClock(TimePoint start, double speed) {
    mode_ = Mode::GameTime;
    base_ = start;
    baseGameTime_ = Time::time();
    speed_ = std::isfinite(speed) ? speed : 0.0;
}

void WallClock::SetFixed(TimePoint t) {
    mode_ = Mode::Fixed;
    base_ = t;
}

void WallClock::Advance(std::chrono::seconds s) {
    if (mode_ == Mode::System) SetFixed(std::chrono::system_clock::now());
    // Worked out in seconds first, so no step can overflow the clock: a step past the edge
    // stops there.
    using std::chrono::seconds;
    const auto toSeconds = [](TimePoint t) { return std::chrono::floor<seconds>(t.time_since_epoch()); };
    base_ = std::clamp(base_, Earliest(), Latest());
    const seconds room = s >= seconds::zero() ? toSeconds(Latest()) - toSeconds(base_)
                                              : toSeconds(base_) - toSeconds(Earliest());
    if ((s >= seconds::zero() ? s : -s) <= room) {
        base_ += s;
    } else {
        base_ = s >= seconds::zero() ? Latest() : Earliest();
    }
}

bool WallClock::IsInjected() { return mode_ != Mode::System; }

}  // namespace engine
