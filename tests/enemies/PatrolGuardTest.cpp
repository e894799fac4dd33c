// The patrol guard from its shipped template (content/templates/AIPatrolling.json) on a floor
// with a navigation mesh: what its vision cone catches, the alert a guard's death raises around
// it, and the grace period after a granted second chance.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EnemyCombatFixture.h"
#include "enemies/AI_PatrollingManager.h"
#include "enemies/AI_PatrollingScript.h"
#include "enemies/TriggerDitectionFOrEYE.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Templates.h"
#include "engine/view/MeshRenderer.h"
#include "mission/GamePlayManager.h"
#include "player/PlayerBehaviour.h"
#include "state/MissionEvents.h"

namespace enemytest {
namespace {

class PatrolGuardTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        const engine::LoadResult r = engine::Templates::Load("AIPatrolling");
        ASSERT_TRUE(r.ok()) << r.FullText();
        InstallFloor();
        // Guards find the manager by its name as they wake, so it comes first.
        manager = Make("PatrollingManager").AddComponent<AI_PatrollingManager>();
        manager->mfAlertRadius = 10.0f;
        manager->mfDealyForDitect = 3.0f;
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Stealth;
    }

    // A guard standing at `at` facing +z (both ends of its walk where it stands).
    AI_PatrollingScript* Guard(Vec3 at) {
        GameObject* g = Copy(const_cast<GameObject&>(*engine::Templates::Get("AIPatrolling")), at);
        g->setName("AIPatrolling_" + std::to_string(++guards));
        auto* guard = g->GetComponent<AI_PatrollingScript>();
        GameObject& post = Make("Post " + std::to_string(guards), nullptr, at);
        guard->mtStartPos = &post;
        guard->mtEndPos = &post;
        return guard;
    }
    // The stealth player's body as the cone meets it: a capsule on a kinematic body, the aim
    // point, and the player component the failure sequence kills.
    GameObject& Player(Vec3 at) {
        GameObject& root = Make("Player", nullptr, at);
        root.setTag("Player");
        root.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        auto* capsule = root.AddComponent<engine::CapsuleCollider>();
        capsule->setCenter(Vec3(0, 0.85f, 0));
        capsule->setRadius(0.35f);
        capsule->setHeight(1.7f);
        Make("PlayerLookAt", &root, at + Vec3(0, 1.4f, 0));
        player = root.AddComponent<PlayerBehaviour>();
        return root;
    }
    static void MoveTo(GameObject& go, Vec3 at) { go.transform().setPosition(at); }
    static bool AnimBool(AI_PatrollingScript* g, const char* name) {
        return g->Myanimator && g->Myanimator->GetBool(name);
    }

    AI_PatrollingManager* manager = nullptr;
    PlayerBehaviour* player = nullptr;
    int guards = 0;
};

TEST_F(PatrolGuardTest, TheConeCatchesAPlayerWhoMovesInItNotOneWhoSits) {
    struct Case {
        const char* what;
        Vec3 at;
        ePLAYER_STATE input;
        bool caught;
    };
    const Case cases[] = {
        {"running in front of him", Vec3(0, 0, 4), ePLAYER_STATE::Input_Stop, true},
        {"crouched in front of him", Vec3(0, 0, 4), ePLAYER_STATE::Input_Ready, false},
        {"running behind him", Vec3(0, 0, -3), ePLAYER_STATE::Input_Stop, false},
        {"running beside the cone", Vec3(5, 0, 4), ePLAYER_STATE::Input_Stop, false},
        {"running past its reach", Vec3(0, 0, 9), ePLAYER_STATE::Input_Stop, false},
        {"crouched where he walks right into him", Vec3(0, 0, 1.1f), ePLAYER_STATE::Input_Ready, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        StaticVariables::isLFCalled = false;
        AI_PatrollingScript* guard = Guard(Vec3(0.0f));
        GameObject& p = Player(Vec3(-12, 0, -12));
        StaticVariables::enum_playerState = c.input;
        Frames(5);
        MoveTo(p, c.at);
        Frames(10);
        EXPECT_EQ(guard->MbAlert, c.caught);
        auto* cone = guard->gameObject().GetComponentInChildren<TriggerDitectionFOrEYE>();
        ASSERT_NE(cone, nullptr);
        const engine::Color tint = cone->Eye->GetComponent<engine::MeshRenderer>()->GetColor("_TintColor");
        EXPECT_EQ(tint == TriggerDitectionFOrEYE::kAlertColor, c.caught);
        // Caught with no second chance to offer: the death is shown, then the mission is lost.
        EXPECT_EQ(StaticVariables::mPopUpState == ePOPUP_STATE::CameraMode, c.caught);
        EXPECT_EQ(StaticVariables::isLFCalled, c.caught);
        engine::Destroy(&guard->gameObject());
        engine::Destroy(&p);
        Frames(1);
    }
}

TEST_F(PatrolGuardTest, APlayerWhoSitsInTheConeIsCaughtTheMomentHeSetsOff) {
    AI_PatrollingScript* guard = Guard(Vec3(0.0f));
    GameObject& p = Player(Vec3(-12, 0, -12));
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    Frames(5);
    MoveTo(p, Vec3(0.5f, 0, 4));
    Frames(20);
    ASSERT_FALSE(guard->MbAlert);
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    Frames(2);
    EXPECT_TRUE(guard->MbAlert);
    EXPECT_TRUE(AnimBool(guard, "Fire"));
    EXPECT_EQ(guard->agent->speed, 0.0f) << "an alerted guard stands to fire";
    // The loss follows 1.5 s (the death) and 2 s (the report) later, with the reason.
    ASSERT_TRUE(RunUntil([&] { return player->dead; }, 1.7f));
    EXPECT_EQ(StaticVariables::str_LevelFailedReason, std::string());
    ASSERT_TRUE(RunUntil([] { return StaticVariables::str_LevelFailedReason == "Player got Detected..!!"; }, 2.2f));
}

TEST_F(PatrolGuardTest, AGuardsDeathAlertsOnlyTheGuardsWithinTheRadiusWhoFireOnceTheirBarsRunOut) {
    AI_PatrollingScript* dying = Guard(Vec3(0, 0, 0));
    AI_PatrollingScript* near = Guard(Vec3(4, 0, 0));
    AI_PatrollingScript* far = Guard(Vec3(15, 0, 0));
    Player(Vec3(-15, 0, -15));
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    Frames(20);  // the manager collects its guards after a quarter of a second
    ASSERT_EQ(manager->PatrolingLIst.size(), 3u);

    dying->HeadShotFunction();
    EXPECT_FALSE(dying->mbAlive);
    EXPECT_TRUE(near->mbNearAlert);
    EXPECT_TRUE(near->MbAlert);
    EXPECT_TRUE(AnimBool(near, "Alert"));
    EXPECT_FALSE(AnimBool(near, "Fire"));
    EXPECT_FALSE(near->_goEyeObj->activeSelf()) << "a suspicious guard's cone goes out";
    EXPECT_FALSE(far->mbNearAlert);
    EXPECT_FALSE(far->MbAlert);
    EXPECT_TRUE(far->_goEyeObj->activeSelf());

    // The bar runs down over the guard's own time, and the fire opens after the manager's.
    Frames(75);  // 1.5 s
    EXPECT_GT(near->mfVal, 0.3f);
    EXPECT_LT(near->mfVal, 0.7f);
    EXPECT_FALSE(AnimBool(near, "Fire"));
    Frames(70);  // 2.9 s
    EXPECT_FALSE(AnimBool(near, "Fire"));
    Frames(10);  // 3.1 s
    EXPECT_TRUE(AnimBool(near, "Fire"));
    EXPECT_FALSE(AnimBool(near, "Alert"));
    EXPECT_FALSE(near->mbNearAlert);
    EXPECT_LE(near->mfVal, 0.0f);
    EXPECT_FALSE(AnimBool(far, "Fire"));
    EXPECT_FALSE(far->MbAlert);

    // A second death near the first: the guard already firing is alerted again but its bar
    // does not run a second time (it is spent), and the far guard still knows nothing.
    Frames(60);
    near->HeadShotFunction();
    EXPECT_FALSE(far->MbAlert);
    // The dead leave the list at once and the scene a few seconds later.
    EXPECT_EQ(manager->PatrolingLIst.size(), 1u);
    ASSERT_TRUE(RunUntil([] { return engine::GameObject::Find("AIPatrolling_1") == nullptr; }, 4.0f));
}

TEST_F(PatrolGuardTest, TwoDeathsNearAThirdGuardRunHisBarOnce) {
    AI_PatrollingScript* first = Guard(Vec3(0, 0, 0));
    AI_PatrollingScript* second = Guard(Vec3(3, 0, 0));
    AI_PatrollingScript* third = Guard(Vec3(6, 0, 0));
    Player(Vec3(-15, 0, -15));
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    Frames(20);
    first->HeadShotFunction();
    ASSERT_TRUE(second->mbNearAlert);
    ASSERT_TRUE(third->mbNearAlert);
    Frames(50);  // a second later the second falls, his bar still running
    second->HeadShotFunction();
    EXPECT_FALSE(second->mbAlive);
    // The first death's bar ends three seconds after it, not three seconds after the second.
    Frames(102);  // 3.04 s after the first death
    EXPECT_LE(third->mfVal, 0.0f);
    EXPECT_TRUE(AnimBool(third, "Fire"));
    EXPECT_FALSE(third->mbNearAlert);
}

// Counts the kills the guards report, as the star tracker hears them.
class KillEar : public engine::Component, public MissionListener {
    HC_COMPONENT(KillEar, engine::Component)
public:
    int kills = 0;
    void OnEnable() override { mission_events::Subscribe(this); }
    void OnDisable() override { mission_events::Unsubscribe(this); }
    bool OnMissionEvent(const MissionEventData& e) override {
        kills += e.event == MissionEvent::EnemyKilled;
        return false;
    }
};
HC_DEFINE_COMPONENT(KillEar) {}

// A launcher covering a partner meets guards: a blast that reaches one kills him, counts one
// kill however many blasts reach him, and alerts the guards around him as any death does.
TEST_F(PatrolGuardTest, ARocketsBlastKillsAGuardOnceAndAlertsTheGuardsAroundHim) {
    auto* ear = Make("Ear").AddComponent<KillEar>();
    AI_PatrollingScript* hit = Guard(Vec3(0, 0, 0));
    AI_PatrollingScript* near = Guard(Vec3(3, 0, 0));
    AI_PatrollingScript* far = Guard(Vec3(25, 0, 0));
    Player(Vec3(-15, 0, -15));
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
    Frames(20);
    auto* target = dynamic_cast<IBlastTarget*>(hit);
    ASSERT_NE(target, nullptr);
    target->OnRocketBlast();
    target->OnRocketBlast();  // a second rocket, or the same blast through another collider
    EXPECT_FALSE(hit->mbAlive);
    EXPECT_EQ(ear->kills, 1);
    EXPECT_TRUE(near->mbNearAlert);
    EXPECT_FALSE(far->mbNearAlert);
    hit->HeadShotFunction();  // a round into the falling body scores nothing more
    EXPECT_EQ(ear->kills, 1);
}

TEST_F(PatrolGuardTest, AGrantedSecondChanceHidesThePlayerFromEveryConeForItsGracePeriod) {
    auto* outcome = Make("GamePlayManager").AddComponent<GamePlayManager>();
    AI_PatrollingScript* guard = Guard(Vec3(0.0f));
    GameObject& p = Player(Vec3(-12, 0, -12));
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    Frames(5);
    MoveTo(p, Vec3(0, 0, 4));
    Frames(5);
    ASSERT_TRUE(guard->MbAlert);
    ASSERT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::None) << "the offer is up";

    outcome->OnRetriveState(true);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_TRUE(StaticVariables::isRetriveLevel);
    EXPECT_FALSE(guard->MbAlert);
    EXPECT_FALSE(AnimBool(guard, "Fire"));
    // Still running inside the cone: unseen for two seconds.
    Frames(95);  // 1.9 s
    EXPECT_FALSE(guard->MbAlert);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::InGame);
    // After it the cone sees him again, and with the chance spent the mission is lost.
    Frames(10);
    EXPECT_FALSE(StaticVariables::isRetriveLevel);
    EXPECT_TRUE(guard->MbAlert);
    EXPECT_EQ(StaticVariables::mPopUpState, ePOPUP_STATE::CameraMode);
    EXPECT_TRUE(StaticVariables::isLFCalled);
}

}  // namespace
}  // namespace enemytest
