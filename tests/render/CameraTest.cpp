// Camera helpers used for taps and screen markers: rays and projections
// must agree with each other and with the picture.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"

using namespace engine::render;

TEST(Camera, ScreenRayAndWorldToScreenRoundTrip) {
    Camera cam = Camera::LookAt({2, 3, 8}, {0, 1, -10});
    cam.fovYDegrees = 55.0f;
    // Wide, wider and upright shapes exercise the aspect ratio on both sides of 1.
    const glm::ivec2 viewports[] = {{1280, 720}, {2340, 1080}, {720, 1280}};
    const glm::vec2 fractions[] = {{0.5f, 0.5f}, {0.1f, 0.1f}, {0.9f, 0.3f}, {0.25f, 0.95f}};
    for (glm::ivec2 vp : viewports)
        for (glm::vec2 f : fractions) {
            // For f = (0.9, 0.3) on 1280x720 this is pixel (1152, 216).
            const glm::vec2 pixel = f * glm::vec2(vp);
            const Ray ray = cam.ScreenPointToRay(pixel, vp);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The distance of 25 is arbitrary: a point further along the same ray must land on the
            // same pixel.
            const auto back = cam.WorldToScreen(ray.origin + ray.direction * 25.0f, vp);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(back->pixel.x, pixel.x, 0.05f);
            EXPECT_NEAR(back->pixel.y, pixel.y, 0.05f);
        }
}

TEST(Camera, CentreRayIsForwardAndTopOfScreenIsUp) {
    const Camera cam = Camera::LookAt({0, 1, 0}, {0, 1, -10});
    const Ray centre = cam.ScreenPointToRay({640, 360}, {1280, 720});
    EXPECT_NEAR(centre.direction.z, -1.0f, 1e-5f);
    // Pixel rows grow downwards: the top of the screen looks up.
    EXPECT_GT(cam.ScreenPointToRay({640, 10}, {1280, 720}).direction.y, 0.0f);
    EXPECT_GT(cam.ScreenPointToRay({1270, 360}, {1280, 720}).direction.x, 0.0f);
    // Rays start on the near plane, not inside the camera.
    EXPECT_NEAR(glm::dot(centre.origin - cam.position, cam.Forward()), cam.nearPlane, 1e-4f);
}

TEST(Camera, PointsBehindTheCameraHaveNoScreenPosition) {
    const Camera cam = Camera::LookAt({0, 0, 0}, {0, 0, -1});
    EXPECT_FALSE(cam.WorldToScreen({0, 0, 5}, {1280, 720}).has_value());
    // This point is in front of the camera, so it is the empty viewport alone that leaves it
    // without a position.
    EXPECT_FALSE(cam.WorldToScreen({0, 0, -5}, {0, 0}).has_value());
    const auto p = cam.WorldToScreen({0, 0, -5}, {1280, 720});
    ASSERT_TRUE(p.has_value());
    // Depth is the distance in front of the camera in world units, not a 0 to 1 depth-buffer
    // value.
    EXPECT_NEAR(p->depth, 5.0f, 1e-4f);
}

TEST(Camera, LayerCullDistanceFallsBackToFarPlane) {
    Camera cam;
    cam.farPlane = 300.0f;
    cam.layerCullDistances[25] = 1.0f;
    cam.layerCullDistances[31] = 500.0f;
    // Layer 0 is given no distance of its own here, so the far plane applies.
    EXPECT_FLOAT_EQ(cam.CullDistance(0), 300.0f);
    EXPECT_FLOAT_EQ(cam.CullDistance(25), 1.0f);
    EXPECT_FLOAT_EQ(cam.CullDistance(31), 300.0f);  // never beyond the far plane
    // -1 and 32 lie just outside layers 0 to 31 and must also give the far plane, not index the
    // table.
    EXPECT_FLOAT_EQ(cam.CullDistance(-1), 300.0f);
    EXPECT_FLOAT_EQ(cam.CullDistance(32), 300.0f);
}

TEST(Camera, LookingStraightDownIsStable) {
    // The view runs along the Y axis, where a cross product with a Y up vector is zero and
    // normalising it would give NaN.
    const Camera cam = Camera::LookAt({0, 10, 0}, {0, 0, 0});
    EXPECT_NEAR(cam.Forward().y, -1.0f, 1e-5f);
    EXPECT_TRUE(std::isfinite(cam.rotation.w));
}
