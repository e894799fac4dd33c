// The assault player's run between covers in a small street: created at the first point's
// create spot, it runs round a wall to cover A, settles only once at rest, and after the
// point's last wave leaves cover and runs on to cover B.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPhysicsGeometry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "mission/LevelData.h"
#include "mission/LevelManager.h"
#include "player/CoverScript.h"
#include "player/PlayerBehaviour.h"
#include "player/PlayerNavmeshController.h"
#include "state/StaticVariables.h"

namespace {

// Plays a loaded street scene frame by frame and watches the player's controller, agent, animator
// and covers together. The fixture loads the scene and picks the player out of the level's layout,
// and the tests then step fixed frames until the controller reports the player settled. From there
// they clear the point, send a move request by hand or shoot at the cover. The agent, the animator
// and the covers act only as frames run, so the checks on them mostly follow a call to Frames.
constexpr float kDt = 1.0f / 60.0f;

// Distance on the ground plane: y is dropped, so a height difference between the player and a
// marker does not count as a miss.
float Flat(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

class MovementFlowTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        engine::NavMeshPhysicsGeometry::Install();
        GameFixture::SetUp();
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine::Random::InitState(3);
        // The level is chosen before the scene loads, so the choice is already there when the
        // LevelManager sets up its layout.
        StaticVariables::iSelectedLevel(1);
        engine::SetContentDir(HC_MOVEMENT_FIXTURES);
        const engine::LoadResult loaded = engine::SceneManager::LoadScene("Street");
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        Frames(1);
        ASSERT_TRUE(LevelManager::Instance);
        LevelData* layout = LevelManager::Instance->scr_LvlData.Get();
        ASSERT_NE(layout, nullptr);
        player = layout->obj_player.Get();
        ASSERT_NE(player, nullptr);
        nav = player->GetComponent<PlayerNavmeshController>();
        agent = player->GetComponent<engine::NavMeshAgent>();
        body = player->GetComponent<PlayerBehaviour>();
        anim = player->GetComponent<engine::Animator>();
        ASSERT_TRUE(nav && agent && body && anim);
        coverA = engine::GameObject::Find("Cover A")->GetComponent<CoverScript>();
        coverB = engine::GameObject::Find("Cover B")->GetComponent<CoverScript>();
        ASSERT_TRUE(coverA && coverB);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(kDt);
    }
    // Runs until the player has settled, checking each frame that it never settles on the move.
    bool RunUntilSettled(float seconds) {
        // Gives up after the given game time: 15 seconds are about 900 frames. The false result is
        // left to the caller to assert on.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            Frames(1);
            if (nav->_isReached) {
                EXPECT_EQ(glm::length(agent->velocity()), 0.0f) << "settled while the agent still moved";
                return true;
            }
        }
        return false;
    }
    engine::Vec3 Shoot(const char* name) const {
        return engine::GameObject::Find(name)->transform().position();
    }
    // The point's last wave is gone, while play runs.
    void ClearPoint() {
        // The state is set before the call, so the LevelManager hears of the last kill with play
        // already running.
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        LevelManager::Instance->OnAllAIKilled();
    }

    engine::GameObject* player = nullptr;
    PlayerNavmeshController* nav = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    PlayerBehaviour* body = nullptr;
    engine::Animator* anim = nullptr;
    CoverScript* coverA = nullptr;
    CoverScript* coverB = nullptr;
};

}  // namespace

TEST_F(MovementFlowTest, RunsToTheFirstCoverAndSettlesOnlyAtRest) {
    EXPECT_EQ(nav->_targetPosi.Get(), engine::GameObject::Find("Shoot A"));
    EXPECT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Stop);
    EXPECT_FALSE(coverA->isEnabledUI) << "a cover is inactive until the player reaches it";
    Frames(30);
    EXPECT_GT(glm::length(agent->velocity()), 0.5f) << "sprinting from the create point";
    EXPECT_GT(anim->GetFloat("Move"), 0.5f);
    ASSERT_TRUE(RunUntilSettled(15.0f));
    // The agent may halt anywhere within its stopping distance, so that is the allowance, plus 5
    // cm of slack.
    EXPECT_LE(Flat(player->transform().position(), Shoot("Shoot A")), agent->stoppingDistance + 0.05f);
    EXPECT_EQ(anim->GetLayerWeight(PlayerBehaviour::kCoverLayer), 1.0f);
    EXPECT_TRUE(anim->GetBool("CoverState"));
    EXPECT_FALSE(anim->GetBool("Mirror"));
    EXPECT_TRUE(coverA->isEnabledUI);
    // 80 is cover A's full health, which the damage test below counts down from.
    EXPECT_EQ(coverA->f_CoverCurrentHealth, 80.0f);
    EXPECT_TRUE(engine::GameObject::Find("Cover A")->transform().Find("Canvas")->gameObject().activeSelf());
    EXPECT_FALSE(coverB->isEnabledUI);
}

TEST_F(MovementFlowTest, AfterThePointsLastWaveLeavesCoverAndRunsRoundTheWallToTheNext) {
    ASSERT_TRUE(RunUntilSettled(15.0f));
    const engine::Vec3 atA = player->transform().position();
    ClearPoint();
    // The target changes within the call itself, before any frame has run; the player is still in
    // cover A at this moment.
    EXPECT_EQ(nav->_targetPosi.Get(), engine::GameObject::Find("Shoot B"));
    // Leaving cover takes a second before the run starts.
    Frames(50);
    EXPECT_LT(Flat(player->transform().position(), atA), 0.05f);
    EXPECT_FALSE(anim->GetBool("CoverState"));
    // Starts from the 50 frames already run, about 0.83 s, so the total is measured from the
    // request.
    float leave = 50 * kDt;
    // _isReached drops when the run starts, which ends the wait. The 3 second cap keeps a run that
    // never starts from looping for ever; the check after it then fails.
    while (nav->_isReached && leave < 3.0f) {
        Frames(1);
        leave += kDt;
    }
    EXPECT_NEAR(leave, 1.0f, 0.1f) << "a second after the request the run starts";
    float run = 0.0f;
    bool settled = false;
    // At most 1200 frames, 20 seconds of game time, for the run to cover B.
    for (int i = 0; i < 20 * 60 && !settled; ++i) {
        Frames(1);
        run += kDt;
        settled = nav->_isReached;
        if (settled) {
            EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
        }
    }
    ASSERT_TRUE(settled);
    EXPECT_LE(Flat(player->transform().position(), Shoot("Shoot B")), agent->stoppingDistance + 0.05f);
    // Round the wall, not through it: the straight line is about 15 m, the way round longer.
    EXPECT_GT(run * agent->speed, 15.0f);
    EXPECT_TRUE(anim->GetBool("Mirror")) << "cover B is a mirrored spot";
    EXPECT_TRUE(coverB->isEnabledUI);
    // Cover B comes up with its own health, not the 80 of cover A.
    EXPECT_EQ(coverB->f_CoverCurrentHealth, 50.0f);
}

TEST_F(MovementFlowTest, AMoveRequestWhileNotFullyInCoverIsConsumedAndIgnored) {
    ASSERT_TRUE(RunUntilSettled(15.0f));
    // Half weight stands for a blend in progress; a settled player has weight 1, as the first test
    // checks.
    anim->SetLayerWeight(PlayerBehaviour::kCoverLayer, 0.5f);  // still blending into cover
    const engine::Vec3 atA = player->transform().position();
    // Makes the request directly on the controller, without the LevelManager, and with no delay.
    nav->_targetPosi = engine::GameObject::Find("Shoot B");
    nav->ChangePositionIndex();
    nav->StartMoveToNextPosition(0.0f);
    // Three seconds is well past the one second that leaving cover takes, so a run that was merely
    // delayed would be noticed.
    Frames(3 * 60);
    // The request must not stay pending, or it could start a run later, once the blend was
    // complete.
    EXPECT_FALSE(nav->_isNextPosition);
    EXPECT_LT(Flat(player->transform().position(), atA), 0.05f);
}

TEST_F(MovementFlowTest, StoppingTheRunHaltsTheAgentAndTheNextMoveTakesItUpAgain) {
    // Half a second in, the player is in full sprint, so the stop really interrupts a run.
    Frames(30);
    nav->StopNavemeshMovement();
    Frames(60);
    EXPECT_TRUE(agent->isStopped());
    EXPECT_EQ(glm::length(agent->velocity()), 0.0f);
    // Being halted is not the same as having arrived: the controller must not report the player as
    // settled.
    EXPECT_FALSE(nav->_isReached);
    // The target is still Shoot A, so this resumes the interrupted run. The agent is released at
    // once, with no frame in between.
    nav->CallSetTransitionPoint();
    EXPECT_FALSE(agent->isStopped());
    ASSERT_TRUE(RunUntilSettled(15.0f));
    EXPECT_LE(Flat(player->transform().position(), Shoot("Shoot A")), agent->stoppingDistance + 0.05f);
}

// Follows cover A from 80 points: 80 - 20 leaves 60, which is 75 %. The second hit of 70 would
// take it to -10, so it is held at zero and the cover breaks. Each hit goes through DamageFromHit,
// whose result tells whether a cover took the damage, and the label is read a frame later.
TEST_F(MovementFlowTest, BulletsWearTheSettledCoverDownUntilItShatters) {
    ASSERT_TRUE(RunUntilSettled(15.0f));
    engine::GameObject& normal = engine::GameObject::Find("Cover A")->transform().Find("Normal")->gameObject();
    engine::GameObject& hit = engine::GameObject::Find("Cover A")->transform().Find("Hit")->gameObject();
    auto* text = engine::GameObject::Find("Cover A")->transform().Find("Canvas")->gameObject().GetComponent<engine::WorldLabel>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "100 %");
    EXPECT_TRUE(CoverScript::DamageFromHit(normal, 20.0f));
    Frames(1);
    EXPECT_EQ(text->text, "75 %");
    EXPECT_FALSE(CoverScript::DamageFromHit(*player, 5.0f)) << "not a cover";
    EXPECT_TRUE(CoverScript::DamageFromHit(normal, 70.0f));
    Frames(1);
    EXPECT_EQ(coverA->f_CoverCurrentHealth, 0.0f);
    EXPECT_EQ(text->text, "0 %");
    EXPECT_FALSE(normal.activeSelf());
    EXPECT_TRUE(hit.activeSelf());
    // Aims at the shattered model, the one now showing; the hit must be refused and the health
    // stay at zero.
    EXPECT_FALSE(CoverScript::DamageFromHit(hit, 10.0f)) << "a shattered cover takes no more damage";
    EXPECT_EQ(coverA->f_CoverCurrentHealth, 0.0f);
}
