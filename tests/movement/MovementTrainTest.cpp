// On the train there is no agent: the player is put into cover on its first frame, and the
// death's stop of the run leaves the (absent) agent alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "mission/LevelManager.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerNavmeshController.h"
#include "state/StaticVariables.h"

namespace {

const char* kRig = R"({
  "parameters": [{"name": "Move", "type": "float"}, {"name": "SprintSpeed", "type": "float"},
                 {"name": "CoverState", "type": "bool"}, {"name": "Mirror", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1.0, "loop": true}]},
             {"name": "Cover", "weight": 0, "states": [{"name": "InCover", "length": 1.0, "loop": true}]}]})";

using MovementTrainTest = hc_test::GameFixture;

TEST_F(MovementTrainTest, TheRiderTakesCoverAtOnceWithoutAnAgent) {
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    engine::Scene& scene = engine::World::Get().ActiveScene();
    auto* level = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    level->mLevelState = eLEVEL_GUN_STATE::TrainAssault;
    // Only its kind is wanted here, not a layout to run.
    level->setEnabled(false);
    ILevelQueries::Provide(level);

    engine::GameObject& rider = scene.CreateObject("Player");
    rider.setTag("Player");
    std::vector<std::string> problems;
    auto controller = engine::AnimatorController::FromText(kRig, "rig", problems);
    ASSERT_TRUE(controller) << (problems.empty() ? "" : problems.front());
    auto* anim = rider.AddComponent<engine::Animator>();
    anim->SetController(controller);
    auto* body = rider.AddComponent<PlayerBehaviour>();
    body->playerAnimator = anim;
    auto* nav = rider.AddComponent<PlayerNavmeshController>();
    engine::World::Get().RunFrame(1.0f / 60.0f);

    EXPECT_EQ(nav->script_playerBehaviour.Get(), body) << "found on its own object";
    EXPECT_FALSE(nav->agent);
    EXPECT_TRUE(nav->_isReached);
    EXPECT_FALSE(nav->_isStartUpdate) << "no arrival checks on the train";
    EXPECT_EQ(anim->GetLayerWeight(PlayerBehaviour::kCoverLayer), 1.0f);
    EXPECT_TRUE(anim->GetBool("CoverState"));
    nav->StopNavemeshMovement();  // nothing to stop, nothing breaks
    engine::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(nav->_isReached);
}

}  // namespace
