// The aiming arithmetic agrees with the engine's rotations and with the controller's drag rule,
// and the scoped camera's aim passes through its target.
#include <gtest/gtest.h>

#include <optional>

#include "autoplay/AimMath.h"
#include "autoplay/SniperPilot.h"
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

TEST(SniperAim, TheCameraOffTheAxisLooksThroughTheTargetWhereverItIsPushedTo) {
    // The scoped camera sits off the pivots' axis (the shoulder, the breath's sway) and far
    // forward along its own line of sight; aiming by the pivot's direction alone would miss a
    // head by the offset. The angles found must put the target on the camera's ray whether the
    // camera sits behind the pivot or twelve metres out in front of it.
    const struct {
        Vec3 pivot, target;
        engine::Vec2 offset;
    } cases[] = {
        {{0, 9, -15}, {-3, 1.64f, 16.5f}, {0.6f, 0.0f}},
        {{0, 9, -15}, {4, 1.64f, 54}, {0.6f, 0.3f}},
        {{-1.5f, 9.4f, -15.3f}, {-1.2f, 1.64f, 20}, {-0.6f, -0.4f}},
        {{2, 1, 0}, {2.5f, 6, 12}, {0.45f, 0.2f}},  // looking up
        {{0, 0, 0}, {-30, 0, -5}, {0.6f, 0.0f}},    // behind and to the left
    };
    for (const auto& c : cases) {
        const std::optional<autoplay::LookAngles> a =
            autoplay::LookThrough(c.pivot, c.offset, c.target);
        ASSERT_TRUE(a.has_value());
        // The pivots as the rig holds them: the yaw pivot turns about up, the pitch pivot under it.
        const engine::Quat turn =
            engine::math::Euler(0, a->yaw, 0) * engine::math::Euler(a->pitch, 0, 0);
        const Vec3 forward = turn * engine::math::kForward;
        for (float pushed : {-2.2f, 0.0f, 12.0f}) {
            const Vec3 camera = c.pivot + turn * Vec3(c.offset.x, c.offset.y, pushed);
            const Vec3 toTarget = c.target - camera;
            const float miss = glm::length(toTarget - forward * glm::dot(toTarget, forward));
            EXPECT_LT(miss, 1e-3f)
                << "target " << c.target.x << " " << c.target.z << " pushed " << pushed;
            EXPECT_GT(glm::dot(toTarget, forward), 0.0f) << "the target is ahead of the camera";
        }
        EXPECT_NEAR(autoplay::YawOf(forward), a->yaw, 1e-3f);
        EXPECT_NEAR(autoplay::PitchOf(forward), a->pitch, 1e-3f);
    }
    // A target inside the offset has no line of sight through it.
    EXPECT_FALSE(autoplay::LookThrough({0, 0, 0}, {0.6f, 0.0f}, {0.3f, 0, 0.2f}).has_value());
}
