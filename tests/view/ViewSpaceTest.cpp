// The game's +Z-forward space against the renderer's -Z-forward one: what is
// right stays right, what is ahead is drawn ahead, taps hit what they touch.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "ViewTest.h"
#include "engine/view/Camera.h"
#include "engine/view/Figure.h"
#include "engine/view/FigurePoser.h"
#include "engine/view/Screen.h"
#include "engine/view/ViewMath.h"

namespace engine::test {

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

Mat4 Trs(const Vec3& p, const Vec3& euler, const Vec3& s) {
    return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(math::Euler(euler)) *
           glm::scale(Mat4(1.0f), s);
}

}  // namespace

TEST(ViewMath, MirroredMatricesAndRotationsAgreeWithMirroredPoints) {
    const struct {
        Vec3 p, euler, scale;
    } cases[] = {
        {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}},
        {{-4, 0.5f, 7}, {30, -45, 10}, {2, 1, 0.5f}},
        {{0, 0, -2}, {-80, 170, 0}, {1, 3, 1}},
    };
    for (const auto& c : cases) {
        const Mat4 m = Trs(c.p, c.euler, c.scale);
        const Vec3 local{0.3f, -1.2f, 2.5f};
        const Vec3 world = Vec3(m * Vec4(local, 1.0f));
        // The renderer's matrix places the mirrored local point at the mirrored world point.
        ExpectNear(Vec3(view::ToRender(m) * Vec4(view::ToRender(local), 1.0f)),
                   view::ToRender(world));
        // No turning inside out: winding and normals survive.
        EXPECT_GT(glm::determinant(view::ToRender(m)), 0.0f);
        const Quat q = math::Euler(c.euler);
        ExpectNear(view::ToRender(q) * view::ToRender(local), view::ToRender(q * local));
        ExpectNear(view::FromRender(view::ToRender(world)), world);
    }
}

TEST(FigurePoser, PoseNamesReadTheWayDesignersWriteThem) {
    using render::PoseKind;
    const struct {
        const char* name;
        std::optional<PoseKind> kind;
    } cases[] = {
        {"Idle", PoseKind::Idle},
        {"run", PoseKind::Run},
        {"Walk", PoseKind::Run},
        {"take_cover", PoseKind::Cover},
        {"Aim Fire", PoseKind::AimFire},
        {"SHOOT", PoseKind::AimFire},
        {"Reload", PoseKind::Reload},
        {"hit", PoseKind::Hit},
        {"Dead", PoseKind::Death},
        {"Typing", PoseKind::Typing},
        {"Crouch", PoseKind::Crouch},
        {"Prone", PoseKind::Prone},
        {"prone_reload", PoseKind::ProneReload},
        {"Kneel Aim", PoseKind::KneelAim},
        {"KneelReload", PoseKind::KneelReload},
        {"Dance", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(view::PoseKindFromName(c.name), c.kind) << c.name;
}

class ViewSpaceTest : public ViewTest {};

TEST_F(ViewSpaceTest, WhatIsAheadAndToTheRightIsDrawnAheadAndToTheRight) {
    GameObject& camObj = Make("Main Camera");
    camObj.setTag("MainCamera");
    Camera* cam = camObj.AddComponent<Camera>();
    Frames(1);
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 640.0f, 0.5f);
    EXPECT_NEAR(centre.y, 360.0f, 0.5f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 640.0f);  // +X is right
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 360.0f);  // +Y is up (bottom-left screen)
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -10}).z, 0.0f);   // behind

    // The same through the renderer's own camera helper (top-left pixels).
    const render::Camera rc = cam->ToRenderCamera();
    const auto px = rc.WorldToScreen(view::ToRender(Vec3(1, 0, 10)), {1280, 720});
    ASSERT_TRUE(px.has_value());
    EXPECT_GT(px->pixel.x, 640.0f);

    // Turned to look along +X: a point on +X is now straight ahead.
    camObj.transform().setEulerAngles({0, 90, 0});
    const Vec3 ahead = cam->WorldToScreenPoint({10, 0, 0});
    EXPECT_NEAR(ahead.x, 640.0f, 0.5f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
}

TEST_F(ViewSpaceTest, ScreenPointToRayPassesThroughWhatTheTapTouches) {
    GameObject& camObj = Make("Main Camera");
    Camera* cam = camObj.AddComponent<Camera>();
    const struct {
        Vec3 position, euler;
        float fov;
    } cams[] = {{{0, 1.7f, 0}, {0, 0, 0}, 60},
                {{3, 5, -2}, {35, -60, 0}, 40},
                {{-1, 2, 4}, {-10, 200, 0}, 75}};
    for (const auto& c : cams) {
        camObj.transform().setPosition(c.position);
        camObj.transform().setEulerAngles(c.euler);
        cam->fieldOfView = c.fov;
        const Vec3 target = c.position + math::Euler(c.euler) * Vec3(1.5f, -0.7f, 8.0f);
        const Vec3 screen = cam->WorldToScreenPoint(target);
        const Ray ray = cam->ScreenPointToRay(Vec2(screen));
        // The point lies on the ray.
        const Vec3 toTarget = target - ray.origin;
        const float along = glm::dot(toTarget, ray.direction);
        ExpectNear(ray.GetPoint(along), target, 2e-3f);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
        ExpectNear(cam->ScreenToWorldPoint(screen), target, 2e-3f);
        // The centre of the screen looks along the camera's forward.
        ExpectNear(cam->ScreenPointToRay(Vec2(640, 360)).direction, camObj.transform().forward(),
                   1e-3f);
    }
}

TEST_F(ViewSpaceTest, FiguresFaceTheirObjectsForward) {
    GameObject& go = Make("Soldier");
    go.AddComponent<Figure>()->gun = "None";
    for (float yaw : {0.0f, 90.0f, 200.0f}) {
        go.transform().setPosition({2, 0, 3});
        go.transform().setEulerAngles({0, yaw, 0});
        render::FigureDraw draw;
        go.GetComponent<Figure>()->BuildDraw(0.0f, 0.0f, draw);
        // The toes point where the object faces; the right hand is on the object's right.
        const glm::mat4& foot = draw.bones[render::BoneIndex(render::HumanoidBone::FootR)];
        const glm::vec3 toes = glm::mat3(foot) * glm::vec3(0, 0, -1);
        Vec3 toesGame = view::FromRender(toes);
        toesGame.y = 0;
        ExpectNear(glm::normalize(toesGame), go.transform().forward(), 0.12f);
        const Vec3 handR = view::FromRender(
            glm::vec3(draw.bones[render::BoneIndex(render::HumanoidBone::HandR)][3]));
        const Vec3 handL = view::FromRender(
            glm::vec3(draw.bones[render::BoneIndex(render::HumanoidBone::HandL)][3]));
        EXPECT_GT(glm::dot(handR - handL, go.transform().right()), 0.3f) << "yaw " << yaw;
        // Standing on the object's position.
        EXPECT_NEAR(view::FromRender(glm::vec3(draw.bones[0][3])).x, 2.0f, 0.2f);
    }
}

}  // namespace engine::test
