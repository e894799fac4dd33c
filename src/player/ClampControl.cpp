// Yaw limits that may straddle 0/360.
#include "player/ClampControl.h"

#include <cmath>

namespace ClampControl {

namespace {
// Reduces all three angles to [0, 360), then tests the lower limit and the upper one by their
// positions within half circles.
float Reduce(float v) {
    float r = std::fmod(v, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}
bool High(float v) {
    return v > 180.0f;
}
float Fold(float v) {
    return High(v) ? v - 180.0f : v;
}
}  // namespace

float ClampAngle(float angle, float min, float max) {
    angle = Reduce(angle);
    min = Reduce(min);
    max = Reduce(max);
    // With limits 350 to 20, angle 340 compares 160 with 170, fails and becomes 350; angle 10 lies
    // in the other half and stays 10.
    const bool aboveMin =
        High(angle) != High(min) ? Fold(angle) < Fold(min) : Fold(angle) > Fold(min);
    const float r = aboveMin ? angle : min;
    const bool belowMax = High(r) != High(max) ? Fold(r) > Fold(max) : Fold(r) < Fold(max);
    return belowMax ? r : max;
}

}  // namespace ClampControl
