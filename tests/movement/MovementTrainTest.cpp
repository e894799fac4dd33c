// On the train there is no agent: the player is put into cover on its first frame, and the
// death's stop of the run leaves the (absent) agent alone. The rider the train makes from the
// shipped assault rig goes where the train goes, and his turn limits turn with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "enemies/TrainMovement_Script.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "mission/LevelManager.h"
#include "player/CameraBehaviour.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerNavmeshController.h"
#include "state/StaticVariables.h"

namespace {

// The Cover layer starts at weight 0, so the weight of 1 the test finds later cannot come from the
// rig itself; it has to be set while the rider takes cover.
const char* kRig = R"({
  "parameters": [{"name": "Move", "type": "float"}, {"name": "SprintSpeed", "type": "float"},
                 {"name": "CoverState", "type": "bool"}, {"name": "Mirror", "type": "bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Idle", "length": 1.0, "loop": true}]},
             {"name": "Cover", "weight": 0, "states": [{"name": "InCover", "length": 1.0, "loop": true}]}]})";

using MovementTrainTest = hc_test::GameFixture;

// The rider gets an animator, a body and a movement controller but no NavMeshAgent. Everything is
// wired before the first frame, because that one frame has to bring him into cover.
TEST_F(MovementTrainTest, TheRiderTakesCoverAtOnceWithoutAnAgent) {
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    engine::Scene& scene = engine::World::Get().ActiveScene();
    auto* level = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    level->mLevelState = eLEVEL_GUN_STATE::TrainAssault;
    // Only its kind is wanted here, not a layout to run.
    level->setEnabled(false);
    // Makes this level the one that answers level queries, so that the train kind set above can be
    // seen by the rider's scripts.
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

    // The test never assigns this reference, so a match shows the controller looked it up by
    // itself.
    EXPECT_EQ(nav->script_playerBehaviour.Get(), body) << "found on its own object";
    EXPECT_FALSE(nav->agent);
    EXPECT_TRUE(nav->_isReached);
    EXPECT_FALSE(nav->_isStartUpdate) << "no arrival checks on the train";
    EXPECT_EQ(anim->GetLayerWeight(PlayerBehaviour::kCoverLayer), 1.0f);
    EXPECT_TRUE(anim->GetBool("CoverState"));
    // With no agent on the rider this call has to cope with an empty reference, and the reached
    // state must still hold a frame later.
    nav->StopNavemeshMovement();  // nothing to stop, nothing breaks
    engine::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(nav->_isReached);
}

// Builds a turned train with a seat on it, has the train create the rider, then checks his
// position against the seat and his view against the yaw limits, once on the first heading and
// once after the train has turned.
TEST_F(MovementTrainTest, TheRiderGoesWhereTheTrainGoesAndHisTurnLimitsTurnWithIt) {
    UseShippedContent();
    const engine::LoadResult loaded = engine::Templates::Load("AssaultPlayer");
    ASSERT_TRUE(loaded.ok()) << loaded.FullText();
    engine::Scene& scene = engine::World::Get().ActiveScene();
    auto* level = scene.CreateObject("LevelManager").AddComponent<LevelManager>();
    level->mLevelState = eLEVEL_GUN_STATE::TrainAssault;
    level->i_yMinimum = -20;
    level->i_yMaximum = 20;
    level->setEnabled(false);
    ILevelQueries::Provide(level);

    engine::GameObject& root = scene.CreateObject("Train");
    // The root stays inactive until the train's speed, template, seat and parent are filled in, so
    // the train does not start running half set up.
    root.SetActive(false);
    root.transform().setRotation(engine::math::Euler(0.0f, 30.0f, 0.0f));
    engine::GameObject& seat = scene.CreateObject("Seat", &root);
    seat.transform().setLocalPosition({0.0f, 1.3f, 8.0f});
    // The seat is turned 90 degrees relative to the train, so with the train at 30 it faces 120 in
    // the world. The yaw limits of -20 to 20 are counted from there.
    seat.transform().setLocalRotation(engine::math::Euler(0.0f, 90.0f, 0.0f));
    auto* train = root.AddComponent<TrainMovement_Script>();
    train->mfTrainSpeed = 8.0f;
    // The template store hands out a const pattern while this field takes a mutable pointer, so
    // the cast just fits the types. The test itself changes nothing on the pattern and works on
    // what Rider() returns.
    train->_Player = const_cast<engine::GameObject*>(engine::Templates::Get("AssaultPlayer"));
    train->_CreatePoint = &seat;
    train->_ParentPlayer = &root;
    root.SetActive(true);

    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    train->EnablePlayer();
    engine::GameObject* rider = train->Rider();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(rider->transform().parent(), &root.transform());
    const auto* agent = rider->GetComponent<engine::NavMeshAgent>();
    // Either form will do: the rider may have no agent, or one that is switched off.
    EXPECT_TRUE(!agent || !agent->enabled()) << "the train carries him, no agent of his own";
    auto* body = rider->GetComponent<PlayerBehaviour>();
    ASSERT_NE(body, nullptr);
    CameraBehaviour* camera = body->cameraBehaviour.Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_FALSE(body->camPivot.empty());
    const engine::GameObject* yaw = body->camPivot[0].Get();
    ASSERT_NE(yaw, nullptr);
    // Compass heading in degrees: 0 along +z, 90 along +x. The result wraps at 180, and the
    // largest angle expected below is 170, so a plain comparison works; a larger bend or limit
    // would need the wrap handled.
    auto heading = [](const engine::GameObject& o) {
        const engine::Vec3 f = o.transform().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    };

    // Whole frames at 60 a second, the fraction dropped: 2 seconds make 120 frames.
    auto run = [](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    };
    run(0.2f);
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    camera->camAngleX = 80.0f;  // turned far past the limit to the right
    run(2.0f);
    // Taking the speed as 8 units a second, the 2.2 seconds run so far make about 17.6 units, so
    // 15 leaves room for a slower start.
    EXPECT_GT(glm::length(root.transform().position()), 15.0f) << "the train ran on";
    EXPECT_LT(glm::distance(rider->transform().position(), seat.transform().position()), 1e-3f)
        << "and he rode with it";
    // Train 30, seat 90 and limit 20 add up to 140. The 80 degrees asked for would have given 200
    // without the limit.
    EXPECT_NEAR(heading(*yaw), 30.0f + 90.0f + 20.0f, 1.0f)
        << "held at the limit, measured from the train";

    // The line bends: the limit comes round with the train.
    root.transform().setRotation(engine::math::Euler(0.0f, 60.0f, 0.0f));
    run(1.0f);
    EXPECT_LT(glm::distance(rider->transform().position(), seat.transform().position()), 1e-3f);
    // The same sum with the train at 60 gives 170. Limits fixed in the world would have left him
    // near 140.
    EXPECT_NEAR(heading(*yaw), 60.0f + 90.0f + 20.0f, 1.0f);
}

}  // namespace
