// The animation side of the cover cycle on a real animator: settle, mirror, leave cover.
#include "RigTestSupport.h"

#include "engine/anim/AnimatorController.h"
#include "mission/GamePlayManager.h"
#include "player/CameraBehaviour.h"
#include "player/PlayerNavmeshController.h"
#include "player/TargetPositionDirectionFacing.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

// Takes the player through settling into cover, leaving it and dying, with a real Animator loaded
// from the controller text below. The fixture joins the player to an animator, a camera, a cover
// point and a navmesh controller, and leaves the popup state at None so that each test begins as
// if running in. The tests set animator parameters or the StaticVariables globals, call TakeCover,
// RunFromCover or Damage, and read the result back from layer weights, parameters, the globals and
// the HUD. Layer order matters: Cover is the second layer, so the tests address it as index 1, and
// it starts at weight 0.
const char* kPlayerController = R"({
  "parameters": [{"name": "Grounded", "type": "bool"}, {"name": "Move", "type": "float"},
                 {"name": "SprintSpeed", "type": "float"}, {"name": "Mirror", "type": "bool"},
                 {"name": "CoverState", "type": "bool"}, {"name": "Dead", "type": "trigger"},
                 {"name": "Fire", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1.0, "loop": true}]},
             {"name": "Cover", "weight": 0, "states": [{"name": "InCover", "length": 1.0, "loop": true}]}]})";

class CoverCycleTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        BuildPlayer();
        BuildManagers();
        std::vector<std::string> problems;
        auto controller = engine::AnimatorController::FromText(kPlayerController, "test", problems);
        // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test
        // goes on with anim_ still null.
        ASSERT_TRUE(controller) << (problems.empty() ? "" : problems.front());
        anim_ = player_->AddComponent<engine::Animator>();
        anim_->SetController(controller);
        pb_->playerAnimator = anim_;
        camera_ = player_->AddComponent<CameraBehaviour>();
        camera_->pB = pb_;
        pb_->cameraBehaviour = camera_;
        engine::GameObject& point = engine::World::Get().ActiveScene().CreateObject("CoverPoint");
        // This yaw is the one the settling test expects to find on the player afterwards.
        point.transform().setEulerAngles({0, 90, 0});
        facing_ = point.AddComponent<TargetPositionDirectionFacing>();
        nav_ = player_->AddComponent<PlayerNavmeshController>();
        nav_->_targetPosi = &point;
        pb_->script_playerNavmeshController = nav_;
        Frames(1);
        // Set after the frame has run, so nothing done in that frame can overwrite the starting
        // state.
        StaticVariables::mPopUpState = ePOPUP_STATE::None;  // running in
    }
    engine::Animator* anim_ = nullptr;
    CameraBehaviour* camera_ = nullptr;
    TargetPositionDirectionFacing* facing_ = nullptr;
    PlayerNavmeshController* nav_ = nullptr;
};

TEST_F(CoverCycleTest, SettlingWaitsForTheRunToEndThenStartsPlayInCover) {
    // TakeCover is asked twice. With Move at 2.0 it returns false and leaves the cover layer at 0;
    // with Move and SprintSpeed both down to 0.05 it returns true and does all of its work in that
    // one call.
    anim_->SetFloat("Move", 2.0f);
    EXPECT_FALSE(pb_->TakeCover()) << "still decelerating";
    EXPECT_EQ(anim_->GetLayerWeight(1), 0.0f);
    anim_->SetFloat("Move", 0.05f);
    anim_->SetFloat("SprintSpeed", 0.05f);
    // The mirror flag lives on the cover point. Through TakeCover it must reach both the
    // animator's Mirror parameter and the camera's side, which becomes -0.75.
    facing_->_isMirrorAnimation = true;
    EXPECT_TRUE(pb_->TakeCover());
    EXPECT_EQ(anim_->GetLayerWeight(1), 1.0f);
    EXPECT_TRUE(anim_->GetBool("CoverState"));
    EXPECT_TRUE(anim_->GetBool("Mirror"));
    EXPECT_FLOAT_EQ(camera_->originalSide, -0.75f);
    EXPECT_NEAR(player_->transform().eulerAngles().y, 90.0f, 1e-3f)
        << "faces the way the point does";
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_TRUE(pb_->LayerWeightValue(1));
}

TEST_F(CoverCycleTest, LeavingCoverHoldsPlayAtOnceAndDropsTheLayerASecondLater) {
    anim_->SetFloat("Move", 0.0f);
    ASSERT_TRUE(pb_->TakeCover());
    ASSERT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    // Put at Input_Ready so that the Input_Stop expected at the end is a real change.
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    const float lifeBefore = pb_->life;

    pb_->RunFromCover();
    EXPECT_FALSE(anim_->GetBool("CoverState"));
    EXPECT_EQ(hud_->slideIns, 1);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::None);
    // The state is None by now, and damage does not count in that state, so life must stay as it
    // was.
    pb_->Damage(10.0f);
    EXPECT_FLOAT_EQ(pb_->life, lifeBefore) << "bullets miss the running player";
    pb_->RunFromCover();  // a second request while leaving changes nothing
    EXPECT_EQ(hud_->slideIns, 1);

    // The two waits bracket the one-second delay: at 0.9 s the layer still has full weight, at 1.1
    // s it is 0.
    Seconds(0.9f);
    EXPECT_EQ(anim_->GetLayerWeight(1), 1.0f);
    Seconds(0.2f);
    EXPECT_EQ(anim_->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop);
    EXPECT_FALSE(nav_->_isReached);
}

TEST_F(CoverCycleTest, DeathWithoutAChanceStopsTheRunAndTriggersTheFall) {
    // Clearing the flag marks the second chance as already used, so lethal damage leads straight
    // to death instead of the offer.
    GamePlayManager::Instance->isShowRetriveLevel = false;
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    pb_->Damage(500.0f);
    EXPECT_TRUE(pb_->dead);
    EXPECT_TRUE(anim_->GetBool("Dead"));
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::CameraMode);
}

}  // namespace
}  // namespace rigtest
