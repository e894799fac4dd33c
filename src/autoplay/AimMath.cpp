// Aiming arithmetic for the autoplay bot.
#include "autoplay/AimMath.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {
constexpr float kDegrees = 57.29577951308232f;

// The result lies in [-180, 180): 190 becomes -170 and 180 becomes -180. fmod keeps the sign of
// its input, so -190 first gives -10, which is lifted to 350 and ends as 170.
float Wrap180(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}
}  // namespace

float YawOf(engine::Vec3 d) {
    if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
    return std::atan2(d.x, d.z) * kDegrees;
}

float PitchOf(engine::Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat == 0.0f && d.y == 0.0f) return 0.0f;
    return std::atan2(-d.y, flat) * kDegrees;
}

AimError ErrorBetween(engine::Vec3 forward, engine::Vec3 wanted) {
    AimError e;
    const float lf = glm::length(forward), lw = glm::length(wanted);
    // A vector of almost no length has no direction, so the error stays all zero and the division
    // below never meets a zero length.
    if (lf < 1e-6f || lw < 1e-6f) return e;
    e.yaw = Wrap180(YawOf(wanted) - YawOf(forward));
    e.pitch = PitchOf(wanted) - PitchOf(forward);
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return NaN.
    const float c = std::clamp(glm::dot(forward, wanted) / (lf * lw), -1.0f, 1.0f);
    e.total = std::acos(c) * kDegrees;
    return e;
}

engine::Vec2 DragFor(float yawTurn, float pitchTurn, float dt, const DragResponse& r,
                     float maxPixels) {
    // With the default response and dt = 1/60, a pixel gives 8 × 1.5 / 60 = 0.2 degrees, so a 10
    // degree turn asks for 50 pixels before the limit.
    const float perX = r.YawPerPixel(dt), perY = r.PitchPerPixel(dt);
    const float limit = std::max(0.0f, maxPixels);
    engine::Vec2 px(0.0f);
    if (std::isfinite(perX) && std::abs(perX) > 1e-9f && std::isfinite(yawTurn))
        px.x = std::clamp(yawTurn / perX, -limit, limit);
    // Looking further down takes a drag toward the bottom of the screen.
    if (std::isfinite(perY) && std::abs(perY) > 1e-9f && std::isfinite(pitchTurn))
        px.y = std::clamp(-pitchTurn / perY, -limit, limit);
    return px;
}

float AngularRadius(float radius, float distance) {
    // At or inside the sphere's surface the ratio would reach or exceed 1, beyond which asin has
    // no answer. Outside, radius 1 at distance 2 gives 30 degrees.
    if (distance <= radius) return 90.0f;
    return std::asin(radius / distance) * kDegrees;
}

}  // namespace autoplay
