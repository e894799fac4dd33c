// The protected friend from the shipped template on a floor with a navigation mesh, with the
// real outcome manager: it runs to its spots and hides there (its capsule crouched and off),
// waits, runs on and, at the last spot, wins the mission; its death offers the mission's second
// chance once, a granted chance restores it and calms the guards, a declined one lets it die
// and fails the mission with its reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyCombatFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Templates.h"
#include "mission/GamePlayManager.h"
#include "player/ProtectPlayerAnimationController.h"

namespace enemytest {

// A guard's vision cone as far as the friend's second chance reaches it.
class ConeProbe : public engine::Component {
    HC_COMPONENT(ConeProbe, engine::Component)
public:
    int resets = 0;
    void OnResetResume() { ++resets; }
};
HC_DEFINE_COMPONENT(ConeProbe) {
    t.op("OnResetResume", &ConeProbe::OnResetResume);
}

namespace {

using SV = StaticVariables;

class ProtectFriendTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        const engine::LoadResult r = engine::Templates::Load("ProtectFriend");
        ASSERT_TRUE(r.ok()) << r.FullText();
        InstallFloor();
        outcome = Make("Outcome").AddComponent<GamePlayManager>();
        ear = Make("Ear").AddComponent<SeamEar>();
        SV::mPopUpState = ePOPUP_STATE::InGame;
    }
    ProtectPlayerNavmeshHandler* Spawn(const std::vector<Vec3>& spots, const std::vector<float>& waits) {
        GameObject& holder = Make("Spots");
        std::vector<engine::Handle<GameObject>> refs;
        for (const Vec3& s : spots) refs.emplace_back(&Make("Spot", &holder, s));
        GameObject* f = engine::Instantiate(*engine::Templates::Get("ProtectFriend"), Vec3(-8, 0, -8),
                                            engine::Quat(1, 0, 0, 0));
        auto* mate = f->GetComponent<ProtectPlayerNavmeshHandler>();
        mate->mt_RunToPositionArray = refs;
        mate->mf_positionTime = waits;
        return mate;
    }
    // Two spots far apart, so the friend is hiding at the first for a long wait.
    ProtectPlayerNavmeshHandler* Waiting() {
        ProtectPlayerNavmeshHandler* mate = Spawn({Vec3(-6, 0, -6), Vec3(6, 0, 6)}, {60.0f, 0.0f});
        Frames(2);
        return mate;
    }
    GamePlayManager* outcome = nullptr;
    SeamEar* ear = nullptr;
};

TEST_F(ProtectFriendTest, TheFriendsDeathOffersTheSecondChanceOnce) {
    ProtectPlayerNavmeshHandler* mate = Waiting();
    mate->DeductHealth(100.0f);
    EXPECT_FLOAT_EQ(mate->mf_health, 0.0f);
    EXPECT_TRUE(outcome->isShowRetriveLevel) << "health exactly 0 is not yet a death";
    mate->DeductHealth(5.0f);
    EXPECT_FALSE(outcome->isShowRetriveLevel) << "the death offers the chance";
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    mate->DeductHealth(5.0f);  // still hit while the offer is open: no second offer
    outcome->OnRetriveState(true);
    EXPECT_FLOAT_EQ(mate->mf_health, 100.0f);
    EXPECT_FALSE(mate->mb_death);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_TRUE(SV::isRetriveLevel);
    EXPECT_GT(ear->Count(MissionEvent::FriendLife), 0) << "the friend's bar hears of it";
    // The chance is used: the next death is final.
    mate->DeductHealth(101.0f);
    EXPECT_TRUE(mate->mb_death);
    EXPECT_EQ(ear->Count(MissionEvent::PlayerLost), 0) << "the mission fails only after the fall";
    Frames(60);
    ASSERT_TRUE(RunUntil([&] { return ear->Count(MissionEvent::PlayerLost) > 0; }, 2.0f));
    EXPECT_EQ(SV::str_LevelFailedReason, "Your Friend died..!!");
    EXPECT_EQ(ear->Count(MissionEvent::PlayerLost), 1);
}

TEST_F(ProtectFriendTest, DecliningTheChanceLetsTheFriendDieAndFailsTheMission) {
    ProtectPlayerNavmeshHandler* mate = Waiting();
    mate->DeductHealth(120.0f);
    ASSERT_FALSE(outcome->isShowRetriveLevel);
    outcome->OnRetriveState(false);
    EXPECT_TRUE(mate->mb_death);
    EXPECT_FLOAT_EQ(mate->mf_health, 0.0f);
    const auto* body = mate->script_ProtectPlayerAnimationController.Get();
    ASSERT_NE(body, nullptr);
    Frames(15);
    EXPECT_EQ(body->anim_character->GetCurrentStateInfo(0).pose, engine::AnimatorPose::Death);
    ASSERT_TRUE(RunUntil([&] { return ear->Count(MissionEvent::PlayerLost) > 0; }, 2.5f));
    EXPECT_EQ(SV::str_LevelFailedReason, "Your Friend died..!!");
    mate->DeductHealth(10.0f);  // a dead friend takes nothing more
    EXPECT_FLOAT_EQ(mate->mf_health, 0.0f);
}

TEST_F(ProtectFriendTest, AGrantedChanceCalmsEveryGuard) {
    ProtectPlayerNavmeshHandler* mate = Waiting();
    std::vector<ConeProbe*> cones;
    for (int i = 0; i < 3; ++i) {
        GameObject& guard = Make("AIPatrolling_" + std::to_string(i));
        guard.setTag("AI");
        cones.push_back(Make("Eye", &guard).AddComponent<ConeProbe>());
    }
    mate->DeductHealth(101.0f);
    outcome->OnRetriveState(true);
    for (const ConeProbe* cone : cones) EXPECT_EQ(cone->resets, 1);
}

TEST_F(ProtectFriendTest, TheFriendHidesAtEachSpotForItsWaitThenRunsOnAndIsSafeAtTheLast) {
    ProtectPlayerNavmeshHandler* mate = Spawn({Vec3(-4, 0, -6), Vec3(4, 0, -2), Vec3(6, 0, 7)}, {1.5f, 1.0f, 0.0f});
    const auto* capsule = mate->gameObject().GetComponent<engine::CapsuleCollider>();
    const auto near = [&](Vec3 p) {
        const Vec3 at = mate->transform().position();
        return glm::distance(Vec3(at.x, 0, at.z), p) < 0.5f;
    };
    ASSERT_TRUE(RunUntil([&] { return mate->_isReached; }, 10.0f));
    EXPECT_TRUE(near(Vec3(-4, 0, -6)));
    EXPECT_EQ(mate->mi_indexPosition, 0);
    EXPECT_FALSE(capsule->enabled()) << "a hiding friend's capsule is off";
    EXPECT_FLOAT_EQ(capsule->height(), ProtectPlayerNavmeshHandler::kCrouchHeight);
    Frames(50);  // 1 s of the 1.5 s wait
    EXPECT_EQ(mate->mi_indexPosition, 0);
    ASSERT_TRUE(RunUntil([&] { return mate->mi_indexPosition == 1 && !mate->_isReached; }, 2.0f));
    Frames(30);
    EXPECT_TRUE(capsule->enabled()) << "a running friend can be hit";
    EXPECT_FLOAT_EQ(capsule->height(), ProtectPlayerNavmeshHandler::kStandHeight);
    ASSERT_TRUE(RunUntil([&] { return mate->_reachedLastPoint; }, 20.0f));
    EXPECT_TRUE(near(Vec3(6, 0, 7)));
    EXPECT_EQ(ear->Count(MissionEvent::MissionAccomplished), 0);
    ASSERT_TRUE(RunUntil([&] { return ear->Count(MissionEvent::MissionAccomplished) > 0; }, 4.0f))
        << "safe at the last spot, the mission is won";
}

TEST_F(ProtectFriendTest, APauseDuringAWaitRestartsThatWaitAndNoGuardLeftSendsItStraightToTheEnd) {
    ProtectPlayerNavmeshHandler* mate = Spawn({Vec3(-4, 0, -6), Vec3(4, 0, -2), Vec3(6, 0, 7)}, {2.0f, 30.0f, 0.0f});
    ASSERT_TRUE(RunUntil([&] { return mate->_isReached; }, 10.0f));
    Frames(50);  // 1 s into the 2 s wait
    SV::mPopUpState = ePOPUP_STATE::Pause;
    Frames(75);  // the wait ends while paused
    SV::mPopUpState = ePOPUP_STATE::InGame;
    Frames(75);  // 1.5 s: the restarted wait has not run out
    EXPECT_EQ(mate->mi_indexPosition, 0) << "the pause must restart the whole wait";
    ASSERT_TRUE(RunUntil([&] { return mate->mi_indexPosition == 1; }, 2.0f));
    // Hiding at the second spot for 30 s, the last guard falls: straight to the end.
    ASSERT_TRUE(RunUntil([&] { return mate->_isReached; }, 15.0f));
    mate->mb_goToLast = true;
    mate->StartCoroutine(mate->MoveToNextPosition(0.0f));
    EXPECT_EQ(mate->mi_indexPosition, 2);
    ASSERT_TRUE(RunUntil([&] { return mate->_reachedLastPoint; }, 12.0f)) << "it waited out its 30 s";
}

}  // namespace
}  // namespace enemytest
