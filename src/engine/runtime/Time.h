// Game time: frame time, time since start and the fixed physics step.
// Set by the frame loop only; everything else reads it.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds the current frame advances the game by.
    static float deltaTime() { return delta_; }
    // Game seconds since start, at the beginning of the current frame.
    static double time() { return time_; }
    // The physics step in seconds (default 0.02).
    static float fixedDeltaTime() { return fixedDelta_; }
    static void setFixedDeltaTime(float seconds);
    // Frames started since start; the first frame is 1.
    static int64_t frameCount() { return frame_; }
    // Real seconds since the process started (for diagnostics, never for gameplay).
    static double realtimeSinceStartup();

    // The frame loop's side.
    static void BeginFrame(float dt);
    static void Reset();
    // The frame loop sets deltaTime to the fixed step while physics steps run.
    static void OverrideDelta(float dt) { delta_ = dt; }

private:
    static inline float delta_ = 0.0f;
    static inline double time_ = 0.0;
    static inline float fixedDelta_ = 0.02f;
    static inline int64_t frame_ = 0;
};

}  // namespace engine
