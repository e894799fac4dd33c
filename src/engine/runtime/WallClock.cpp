// Wall clock modes: system, driven by game time, or fixed for tests.
// Game-time mode keeps date logic deterministic under a fixed frame time.
#include "engine/runtime/WallClock.h"

#include "engine/runtime/Time.h"

namespace engine {

WallClock::TimePoint WallClock::Now() {
    switch (mode_) {
        case Mode::System: return std::chrono::system_clock::now();
        case Mode::Fixed: return base_;
        case Mode::GameTime: {
            double elapsed = (Time::time() - baseGameTime_) * speed_;
            auto d = std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(elapsed));
            return base_ + d;
        }
    }
    return std::chrono::system_clock::now();
}

void WallClock::UseSystemClock() { mode_ = Mode::System; }

void WallClock::UseGameTimeClock(TimePoint start, double speed) {
    mode_ = Mode::GameTime;
    base_ = start;
    baseGameTime_ = Time::time();
    speed_ = speed;
}

void WallClock::SetFixed(TimePoint t) {
    mode_ = Mode::Fixed;
    base_ = t;
}

void WallClock::Advance(std::chrono::seconds s) {
    if (mode_ == Mode::System) SetFixed(std::chrono::system_clock::now());
    base_ += s;
}

bool WallClock::IsInjected() { return mode_ != Mode::System; }

}  // namespace engine
