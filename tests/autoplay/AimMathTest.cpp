// The aiming arithmetic agrees with the engine's rotations and with the controller's drag rule.
#include <gtest/gtest.h>

#include "autoplay/AimMath.h"
#include "engine/runtime/Math.h"

namespace {

using autoplay::DragFor;
using autoplay::DragResponse;
using autoplay::ErrorBetween;
using engine::Vec3;

TEST(AimMath, HeadingAndElevationMatchTheCameraPivots) {
    // The camera's pivots turn by Euler(pitch, yaw, 0); reading the direction back must give
    // the same angles, or the bot would steer the wrong way.
    const struct {
        float pitch, yaw;
    } cases[] = {{0, 0}, {0, 90}, {0, -135}, {30, 45}, {-40, 170}, {60, -10}, {-85, 0}};
    for (const auto& c : cases) {
        const Vec3 dir = engine::math::Euler(c.pitch, c.yaw, 0.0f) * engine::math::kForward;
        EXPECT_NEAR(autoplay::YawOf(dir), c.yaw, 0.01f) << c.pitch << " " << c.yaw;
        EXPECT_NEAR(autoplay::PitchOf(dir), c.pitch, 0.01f) << c.pitch << " " << c.yaw;
    }
}

TEST(AimMath, ErrorTakesTheShortWayRound) {
    const Vec3 f = engine::math::Euler(0, 170, 0) * engine::math::kForward;
    const Vec3 w = engine::math::Euler(10, -170, 0) * engine::math::kForward;
    const autoplay::AimError e = ErrorBetween(f, w);
    EXPECT_NEAR(e.yaw, 20.0f, 0.01f);
    EXPECT_NEAR(e.pitch, 10.0f, 0.01f);
    EXPECT_GT(e.total, 20.0f);
    EXPECT_LT(e.total, 23.0f);
    // A degenerate direction asks for nothing.
    EXPECT_EQ(ErrorBetween(f, Vec3(0.0f)).total, 0.0f);
}

TEST(AimMath, DragIsTheControllersRuleInverted) {
    // Controller: turn = pixels × 8 × dt; camera: × 1.5. At 60 frames a second one pixel
    // turns 0.2 degrees.
    const DragResponse r{8.0f, 8.0f, 1.5f};
    const float dt = 1.0f / 60.0f;
    EXPECT_NEAR(r.YawPerPixel(dt), 0.2f, 1e-6f);
    const engine::Vec2 px = DragFor(3.0f, 2.0f, dt, r, 100.0f);
    EXPECT_NEAR(px.x, 15.0f, 1e-3f);   // right
    EXPECT_NEAR(px.y, -10.0f, 1e-3f);  // looking down is a drag toward the bottom
    // The hand's speed limit, each axis alone.
    const engine::Vec2 fast = DragFor(-90.0f, 45.0f, dt, r, 40.0f);
    EXPECT_FLOAT_EQ(fast.x, -40.0f);
    EXPECT_FLOAT_EQ(fast.y, -40.0f);
    // No frame time or no sensitivity: no travel, never a division by zero.
    EXPECT_EQ(DragFor(10.0f, 10.0f, 0.0f, r, 40.0f), engine::Vec2(0.0f));
    EXPECT_EQ(DragFor(10.0f, 10.0f, dt, DragResponse{0.0f, 0.0f, 1.5f}, 40.0f), engine::Vec2(0.0f));
}

TEST(AimMath, AngularRadius) {
    EXPECT_NEAR(autoplay::AngularRadius(0.15f, 8.6f), 1.0f, 0.01f);
    EXPECT_FLOAT_EQ(autoplay::AngularRadius(1.0f, 0.5f), 90.0f);  // from inside
}

}  // namespace
