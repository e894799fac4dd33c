// The gameplay camera's pull-in and limits, the crosshair and the bullet-hole ring.
#include "RigTestSupport.h"

#include "mission/LevelManager.h"
#include "mission/StarRewardsManager.h"
#include "player/CameraBehaviour.h"
#include "player/HUDBehaviour.h"
#include "player/HitDirectionMarker.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

class CameraHudTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        BuildPlayer();
        camera_ = player_->AddComponent<CameraBehaviour>();
        camera_->pB = pb_;
        pb_->cameraBehaviour = camera_;
    }
    engine::GameObject& Cam() { return *pb_->cam.Get(); }
    CameraBehaviour* camera_ = nullptr;
};

TEST_F(CameraHudTest, WithNothingBehindTheCameraSitsOverTheShoulder) {
    Seconds(1.0f);
    const engine::Vec3 p = Cam().transform().localPosition();
    EXPECT_NEAR(p.x, 0.5f, 1e-3f);
    EXPECT_NEAR(p.z, -2.0f + 0.25f, 1e-3f);
    EXPECT_FLOAT_EQ(camera_->mouseSensitivity, 1.5f);
}

TEST_F(CameraHudTest, AWallRightBehindSnapsTheCameraForwardAndCentred) {
    engine::GameObject& wall = engine::World::Get().ActiveScene().CreateObject("Wall");
    wall.transform().setPosition({0, 1.5f, -0.75f});
    wall.AddComponent<engine::BoxCollider>()->setSize({4, 4, 0.5f});
    Frames(3);
    const engine::Vec3 p = Cam().transform().localPosition();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    // 0.5 m to the wall: 0.3 in front of it, plus the assault rest offset of 0.25.
    EXPECT_NEAR(p.z, 0.3f - 0.5f + 0.25f, 0.03f);
}

TEST_F(CameraHudTest, YawIsUnlimitedWithoutLimitsAndClampedWithThem) {
    input_->setEnabled(false);  // feed the turn input directly
    Frames(1);
    for (int i = 0; i < 50; ++i) {
        input_->camxAxis = 2.0f;
        Frames(1);
    }
    EXPECT_NEAR(camera_->camAngleX, 150.0f, 1e-3f);

    auto* level =
        engine::World::Get().ActiveScene().CreateObject("Level").AddComponent<LevelManager>();
    level->i_yMinimum = -30;
    level->i_yMaximum = 30;
    level->i_xMinimum = -20;
    level->i_xMaximum = 20;
    camera_->camAngleX = 0.0f;
    for (int i = 0; i < 50; ++i) {
        input_->camxAxis = 2.0f;
        Frames(1);
    }
    EXPECT_NEAR(camera_->camAngleX, 30.0f, 1e-3f);
    // Only its camera limits are wanted here: it has no layouts, and says so.
    EXPECT_TRUE(TakeError("no layout at index 0"));
}

TEST_F(CameraHudTest, TheCrosshairShowsWhileAimingAndTurnsRedOverATarget) {
    engine::GameObject& hudObject = engine::World::Get().ActiveScene().CreateObject("Crosshair");
    auto* cross = hudObject.AddComponent<engine::ui::Image>();
    auto* hud = player_->AddComponent<HUDBehaviour>();
    hud->centerCross = cross;
    rifle_->centerCross = "sprites/cross_assault.png";
    Frames(2);
    EXPECT_EQ(cross->sprite, "sprites/cross_assault.png") << "taken from the drawn weapon";
    EXPECT_FALSE(cross->enabled());

    StaticVariables::sv_AimAtTarget = true;
    Frames(1);
    EXPECT_TRUE(cross->enabled());
    EXPECT_EQ(cross->color, engine::Color(1, 1, 1, 1));

    Target("AI");
    Frames(3);
    EXPECT_EQ(cross->color, engine::Color(1, 0, 0, 1));
}

TEST_F(CameraHudTest, UntaggedSceneryTakesBulletHolesFromTheRing) {
    auto* hud = player_->AddComponent<HUDBehaviour>();
    // A ring of two, filled by hand, so the wrap shows after three rounds.
    hud->bulletHoles.clear();
    engine::Scene& scene = engine::World::Get().ActiveScene();
    for (int i = 0; i < 2; ++i) {
        engine::GameObject& hole = scene.CreateObject("Hole" + std::to_string(i));
        hole.SetActive(false);
        hud->bulletHoles.push_back(&hole);
    }
    // Wide, so the shoulder camera's rays land well inside it.
    Target("Untagged", 8.0f).GetComponent<engine::BoxCollider>()->setSize({4, 4, 1});
    Frames(1);
    HoldFire(true);
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Seconds(0.25f);  // three rounds
    HoldFire(false);
    ASSERT_EQ(rifle_->currentAmmo, 32);
    EXPECT_TRUE(hud->bulletHoles[0]->activeSelf());
    EXPECT_TRUE(hud->bulletHoles[1]->activeSelf());
    EXPECT_EQ(hud->nextBulletHole, 1) << "the ring wrapped after the last decal";
    EXPECT_NEAR(hud->bulletHoles[0]->transform().position().z, 7.5f, 1e-3f);
}

}  // namespace
}  // namespace rigtest

namespace rigtest {
namespace {

TEST_F(CameraHudTest, AimingWithTheRightShoulderBlockedMovesTheCameraLeft) {
    engine::GameObject& post = engine::World::Get().ActiveScene().CreateObject("Post");
    post.transform().setPosition({0.5f, 1.5f, -0.8f});
    post.AddComponent<engine::BoxCollider>()->setSize({0.4f, 1.0f, 0.4f});
    input_->setEnabled(false);  // hold the aim without the fire button's side effects
    Frames(1);
    pb_->aim = true;
    Frames(30);
    EXPECT_FALSE(camera_->aimIsRightSide);
    EXPECT_LT(camera_->cameraOffset.x, 0.0f);
    EXPECT_NEAR(Cam().transform().localPosition().x, -0.6f, 0.02f);
}

TEST_F(CameraHudTest, EveryRoundFiredIsCountedForTheStars) {
    engine::GameObject& stars = engine::World::Get().ActiveScene().CreateObject("Stars");
    auto* tracker = stars.AddComponent<StarRewardsManager>();
    Frames(1);
    HoldFire(true);
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Seconds(0.5f);
    HoldFire(false);
    Seconds(0.2f);
    EXPECT_EQ(tracker->iBulletShootCount, 35 - rifle_->currentAmmo);
    EXPECT_GE(tracker->iBulletShootCount, 4);
}

// The hit marker's bearing: where on the ring round the crosshair a shot from each side shows.
TEST(HitMarkerBearingTest, AShotFromEachSideShowsOnThatSideOfTheRing) {
    using engine::Vec3;
    struct Case {
        Vec3 forward, from;
        float bearing;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 20}, 0.0f},      // ahead, whatever its height
        {{0, 0, 1}, {10, 0, 0}, 90.0f},     // from the right
        {{0, 0, 1}, {-10, 0, 0}, -90.0f},   // from the left
        {{0, 0, 1}, {0, 0, -10}, 180.0f},   // from behind
        {{1, 0, 0}, {0, 0, -10}, 90.0f},    // facing +x, the right is -z
        {{0, -0.5f, 1}, {10, 0, 10}, 45.0f} // a camera pitched down still turns about the vertical
    };
    for (const Case& c : cases) {
        const float b = HitDirectionMarker::BearingDegrees(Vec3(0.0f), c.forward, c.from);
        // Behind may come out as -180.
        EXPECT_NEAR(std::fabs(c.bearing) == 180.0f ? std::fabs(b) : b, c.bearing, 0.01f)
            << "forward (" << c.forward.x << ", " << c.forward.z << "), from (" << c.from.x << ", " << c.from.z << ")";
    }
}

}  // namespace
}  // namespace rigtest
