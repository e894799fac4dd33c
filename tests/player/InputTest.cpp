// Aim steering by drag, the fire button with the cover-to-fire delay, and the states that
// keep the controller at rest.
#include "RigTestSupport.h"

#include "engine/input/Input.h"
#include "player/TouchAreaHandler.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

class InputTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        BuildPlayer();
        engine::GameObject& area =
            engine::World::Get().ActiveScene().CreateObject("AimArea", player_);
        area_ = area.AddComponent<TouchAreaHandler>();
        Frames(1);
    }
    // A finger goes down on the aim area and the area reports its press.
    void PressAimArea(int finger, engine::Vec2 at) {
        engine::Input::TouchDown(finger, at);
        engine::Input::BeginFrame();  // the press is seen by the area in the frame it lands
        area_->AimAreaInput(true);
    }
    TouchAreaHandler* area_ = nullptr;
};

TEST_F(InputTest, DraggingOnTheAimAreaTurnsTheCameraByTheFingersTravel) {
    PressAimArea(4, {300, 200});
    EXPECT_EQ(area_->mi_fingerID, 4);
    EXPECT_TRUE(input_->mb_InAimArea);
    EXPECT_EQ(input_->mi_TouchId, 4);

    engine::Input::TouchMove(4, {310, 195});
    Frames(1);
    EXPECT_FLOAT_EQ(input_->camxAxis, 10.0f * 8.0f * 0.01f);
    EXPECT_FLOAT_EQ(input_->camyAxis, -5.0f * 8.0f * 0.01f);
    EXPECT_TRUE(StaticVariables::sv_AimAtTarget);

    // Lifting the finger stops the turn.
    engine::Input::TouchUp(4, {310, 195});
    Frames(2);
    EXPECT_FLOAT_EQ(input_->camxAxis, 0.0f);
    EXPECT_FLOAT_EQ(input_->camyAxis, 0.0f);
}

TEST_F(InputTest, AFingerBeforeTheAimingFingerReleasesTheAim) {
    engine::Input::TouchDown(1, {900, 100});  // another finger, earlier in the list
    Frames(1);
    PressAimArea(2, {300, 200});
    ASSERT_EQ(input_->mi_TouchId, 2);
    HoldFire(true);
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Frames(1);
    engine::Input::TouchMove(2, {320, 200});
    Frames(1);
    // Walked past finger 1 first: the aim was released, then finger 2 steered again, and the
    // held fire button set the aim flags again in the same frame.
    EXPECT_FLOAT_EQ(input_->camxAxis, 20.0f * 8.0f * 0.01f);
    EXPECT_TRUE(pb_->aim);
    EXPECT_TRUE(StaticVariables::sv_bAimShoot);
}

TEST_F(InputTest, OutsidePlayTheControllerStaysAtRest) {
    PressAimArea(4, {300, 200});
    HoldFire(true);
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Frames(1);
    ASSERT_TRUE(StaticVariables::sv_bAimShoot);
    const int before = rifle_->currentAmmo;

    for (ePOPUP_STATE s : {ePOPUP_STATE::Pause, ePOPUP_STATE::RetriveGame, ePOPUP_STATE::None}) {
        StaticVariables::mPopUpState = s;
        engine::Input::TouchMove(4, {400, 250});
        Frames(20);
        EXPECT_FALSE(StaticVariables::sv_bAimShoot) << static_cast<int>(s);
        EXPECT_FALSE(StaticVariables::sv_AimAtTarget);
        EXPECT_FALSE(pb_->aim);
        EXPECT_FLOAT_EQ(input_->camxAxis, 0.0f);
    }
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;  // running between covers
    Frames(20);
    EXPECT_FALSE(StaticVariables::sv_bAimShoot);
    // Only the one round of the first frame left the gun.
    EXPECT_LE(before - rifle_->currentAmmo, 0);
}

TEST_F(InputTest, TheFirstAssaultRoundLeavesAfterTheCoverToFireDelay) {
    HoldFire(true);
    Seconds(0.43f);
    EXPECT_EQ(rifle_->currentAmmo, 35) << "still rising from cover";
    EXPECT_FALSE(StaticVariables::sv_CoverToFireAnimComplete);
    Seconds(0.04f);
    EXPECT_EQ(rifle_->currentAmmo, 34);
    EXPECT_TRUE(pb_->aim);
}

TEST_F(InputTest, TheFiringPoseEventLetsTheFirstRoundGoEarlier) {
    HoldFire(true);
    Frames(5);
    EXPECT_EQ(rifle_->currentAmmo, 35);
    StaticVariables::sv_CoverToFireAnimComplete = true;  // what the pose's clip event does
    Frames(1);
    EXPECT_EQ(rifle_->currentAmmo, 34);
}

TEST_F(InputTest, ReleasingFireBeforeTheDelayFiresNothingAndForgetsTheDelay) {
    HoldFire(true);
    Seconds(0.2f);
    HoldFire(false);
    EXPECT_FALSE(input_->HasPendingCoverToFire());
    Seconds(0.5f);
    EXPECT_EQ(rifle_->currentAmmo, 35);
    EXPECT_FALSE(pb_->aim);
}

// One pointer cannot hold the fire button and drag the aim area: while the mouse holds fire,
// moving it aims. A finger holding fire (a phone) does not steer: the other thumb does.
TEST_F(InputTest, WhileTheMouseHoldsFireMovingItAims) {
    const int mouse = engine::Input::kMouseFinger;
    engine::Input::TouchDown(mouse, {1130, 170});  // on the fire button
    HoldFire(true);
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Frames(1);
    engine::Input::TouchMove(mouse, {1150, 180});
    Frames(1);
    EXPECT_FLOAT_EQ(input_->camxAxis, 20.0f * 8.0f * 0.01f);
    EXPECT_FLOAT_EQ(input_->camyAxis, 10.0f * 8.0f * 0.01f);
    EXPECT_TRUE(pb_->aim) << "and it still fires";
    engine::Input::TouchUp(mouse, {1150, 180});
    HoldFire(false);
    Frames(1);

    engine::Input::TouchDown(3, {1130, 170});
    HoldFire(true);
    Frames(1);
    engine::Input::TouchMove(3, {1150, 180});
    Frames(1);
    EXPECT_FLOAT_EQ(input_->camxAxis, 0.0f);
    engine::Input::TouchUp(3, {1150, 180});
    HoldFire(false);
}

TEST_F(InputTest, HoldingFireFiresAtTheWeaponsRate) {
    HoldFire(true);
    StaticVariables::sv_CoverToFireAnimComplete = true;
    Seconds(1.0f);
    // One round every fire-rate wait (0.1 s) plus the frame that pulls the trigger again.
    const int fired = 35 - rifle_->currentAmmo;
    EXPECT_GE(fired, 9);
    EXPECT_LE(fired, 11);
}

TEST_F(InputTest, DuringAReloadHoldingFireDoesNothing) {
    StaticVariables::sv_breloadingGun = true;
    StaticVariables::sv_CoverToFireAnimComplete = true;
    HoldFire(true);
    Seconds(0.5f);
    EXPECT_EQ(rifle_->currentAmmo, 35);
    EXPECT_FALSE(pb_->aim);
    EXPECT_FALSE(StaticVariables::sv_CoverToFireAnimComplete)
        << "the assault character drops the firing pose";
}

TEST_F(InputTest, SniperFirstPressRaisesTheScopeAndTheNextFiresOneRound) {
    StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
    HoldFire(true);
    Frames(1);
    EXPECT_TRUE(StaticVariables::sv_bsniperScope);
    EXPECT_FALSE(input_->mb_shootActive);
    EXPECT_FLOAT_EQ(input_->sensitivityX, 8.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(input_->sensitivityX, 3.0f);
    const int before = rifle_->currentAmmo;
    HoldFire(true);
    Frames(30);
    EXPECT_EQ(before - rifle_->currentAmmo, 1) << "one round per press";
    EXPECT_FALSE(input_->mb_shootActive);
    EXPECT_TRUE(StaticVariables::sv_bsniperScope) << "the scope stays up";
}

}  // namespace
}  // namespace rigtest
