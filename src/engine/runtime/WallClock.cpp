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

// The whole span the clock may cover, in seconds: any offset past it lands outside anyway.
// Counted in seconds: three hundred years of nanoseconds do not fit the clock's own type.
std::chrono::seconds Span() {
    const auto s = [](WallClock::TimePoint t) {
        return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch());
    };
    return s(WallClock::Latest()) - s(WallClock::Earliest());
}
const double kSpanSeconds = static_cast<double>(Span().count());

std::atomic<bool> gWarned{false};

}  // namespace

WallClock::TimePoint WallClock::Held(TimePoint t) {
    if (t >= Earliest() && t <= Latest()) return t;
    if (!gWarned.exchange(true))
        LogWarning("the device clock is outside 1900 to 2200, which the game cannot store; it "
                   "stays at the nearest end");
    return std::clamp(t, Earliest(), Latest());
}

WallClock::TimePoint WallClock::Now() {
    switch (mode_) {
        case Mode::System: return Held(std::chrono::system_clock::now());
        case Mode::Fixed: return Held(base_);
        case Mode::GameTime: {
            // In seconds as a double first: a fast clock over a long run would overflow the
            // clock's nanoseconds (292 years) before it could be held.
            double elapsed = (Time::time() - baseGameTime_) * speed_;
            if (!std::isfinite(elapsed)) elapsed = elapsed < 0 ? -kSpanSeconds : kSpanSeconds;
            elapsed = std::clamp(elapsed, -kSpanSeconds, kSpanSeconds);
            const TimePoint base = std::clamp(base_, Earliest(), Latest());
            return Held(base + std::chrono::duration_cast<std::chrono::system_clock::duration>(Seconds(elapsed)));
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
