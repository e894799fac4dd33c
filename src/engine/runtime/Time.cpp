// Game time bookkeeping.
// Game time advances only through BeginFrame, so a fixed frame time gives repeatable runs.
#include "engine/runtime/Time.h"

#include <chrono>

namespace engine {

namespace {
const auto kProcessStart = std::chrono::steady_clock::now();
}

void Time::setFixedDeltaTime(float seconds) {
    if (seconds > 0.0f) fixedDelta_ = seconds;
}

double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kProcessStart).count();
}

void Time::BeginFrame(float dt) {
    if (frame_ > 0) time_ += delta_;
    delta_ = dt < 0.0f ? 0.0f : dt;
    ++frame_;
}

void Time::Reset() {
    delta_ = 0.0f;
    time_ = 0.0;
    fixedDelta_ = 0.02f;
    frame_ = 0;
}

}  // namespace engine
