// The ground bosses and the escorted target from their shipped templates, made by the factory
// on a floor with a navigation mesh and hit through the player's real hit table: the robot's
// guns shield its hull, the human boss alternates walks and bursts, and an escort's death sends
// the target running and every escort firing.
#include <gtest/gtest.h>

#include "EnemyCombatFixture.h"
#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_BossScript.h"
#include "enemies/AI_GunScripts.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/BossGuardScript.h"
#include "engine/scene/Templates.h"

namespace enemytest {
namespace {

class BossTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        for (const char* name : {"AI_RobotBoss", "AI_HumanBoss", "AI_EscortedTarget", "AI_Escort"}) {
            const engine::LoadResult r = engine::Templates::Load(name);
            ASSERT_TRUE(r.ok()) << name << ": " << r.FullText();
        }
        InstallFloor();
        Make("HUD").AddComponent<InGameUIManager>();
        tracker = Make("Stars").AddComponent<TrackerProbe>();
        ear = Make("Ear").AddComponent<SeamEar>();
        factory = Make("Factory").AddComponent<AI_managerScripts>();
        MakePlayer(Vec3(0, 0, -12));
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        StaticVariables::i_Assault_BulletDamage = 10;
    }

    GameObject& Route(const std::vector<Vec3>& points) {
        GameObject& route = Make("Route");
        for (size_t i = 0; i < points.size(); ++i) Make("Point " + std::to_string(i + 1), &route, points[i]);
        return route;
    }
    GameObject& Start(Vec3 at) {
        GameObject& s = Make("Start", nullptr, at);
        s.transform().setRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
        return s;
    }
    // A round from the player's side at `part`'s middle, as the rifle resolves it.
    GameObject* ShootAt(const GameObject& part, eLEVEL_GUN_STATE kind = eLEVEL_GUN_STATE::Assault) {
        Vec3 lo, hi;
        const auto* c = part.GetComponent<engine::Collider>();
        EXPECT_TRUE(c && c->GetWorldBounds(lo, hi)) << part.name();
        const Vec3 mid = (lo + hi) * 0.5f;
        return Shoot(mid + Vec3(0, 0, -8), mid, kind);
    }

    AI_RobotScript* MakeRobot(int level) {
        GameObject* r = factory->CreateAIBossRobot(engine::Templates::Get("AI_RobotBoss"), &Start(Vec3(0, 0, 6)),
                                                   &Route({{-3, 0, 6}, {3, 0, 6}}), 0.5f, level);
        return r ? r->GetComponent<AI_RobotScript>() : nullptr;
    }

    static GameObject* Part(const AI_RobotScript& robot, std::string_view name) {
        engine::Transform* t = robot.transform().Find(name);
        return t ? &t->gameObject() : nullptr;
    }

    TrackerProbe* tracker = nullptr;
    SeamEar* ear = nullptr;
    AI_managerScripts* factory = nullptr;
};

TEST_F(BossTest, TheRobotsHullTakesNothingWhileAGunIsLeftThenDiesOnceOfItsOwnShare) {
    AI_RobotScript* robot = MakeRobot(60);
    ASSERT_NE(robot, nullptr);
    const engine::Handle<GameObject> alive(&robot->gameObject());
    Frames(1);
    ASSERT_EQ(robot->GunPointList.size(), 2u);
    EXPECT_FLOAT_EQ(robot->mfLifeTIme, 600.0f);
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 600.0f);
    GameObject* hull = &robot->gameObject();  // the hull is the root
    GameObject* left = Part(*robot, "Gun Left");
    GameObject* right = Part(*robot, "Gun Right");
    ASSERT_TRUE(hull && left && right);
    EXPECT_FLOAT_EQ(left->GetComponent<AI_GunScripts>()->LifeVal, 200.0f) << "a third each";

    // Rounds on the hull while both guns, then one gun, are mounted change nothing.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ShootAt(*hull), hull);
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 600.0f);
    int shots = 0;
    while (left->activeSelf() && shots < 40) {
        EXPECT_EQ(ShootAt(*left), left);
        ++shots;
    }
    EXPECT_EQ(shots, 20) << "200 life at 10 a round";
    EXPECT_EQ(robot->GunPointList.size(), 1u);
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 400.0f) << "every round on a gun counts on the robot";
    for (int i = 0; i < 5; ++i) ShootAt(*hull);
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 400.0f) << "one gun still shields the hull";
    EXPECT_TRUE(robot->Armed());
    while (right->activeSelf() && shots < 80) {
        ShootAt(*right);
        ++shots;
    }
    EXPECT_FALSE(robot->Armed());
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 200.0f) << "the hull has its own third left";

    // Disarmed, the hull takes every round; the twentieth destroys it, once.
    for (int i = 0; i < 19; ++i) EXPECT_EQ(ShootAt(*hull), hull);
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 10.0f);
    EXPECT_TRUE(robot->mbalive);
    ShootAt(*hull);
    EXPECT_FALSE(robot->mbalive);
    for (int i = 0; i < 5; ++i) ShootAt(*hull);
    EXPECT_EQ(ear->Sum(MissionEvent::Score), static_cast<float>(AI_RobotScript::kScore));
    EXPECT_EQ(ear->Count(MissionEvent::EnemyKilled), 1);
    ASSERT_EQ(factory->AI_CharactersList.size(), 1u);
    Frames(30);  // 0.6 s: out of the wave
    EXPECT_TRUE(factory->AI_CharactersList.empty());
    Frames(130);
    EXPECT_FALSE(alive) << "gone three seconds after its blast";
}

TEST_F(BossTest, TheRobotCannotDieArmedWhateverItsLife) {
    // A life so small that the rounds on one gun would empty it: it stays standing, armed,
    // until its guns are gone, rather than dying with a gun left and holding its wave for ever.
    AI_RobotScript* robot = MakeRobot(3);
    ASSERT_NE(robot, nullptr);
    Frames(1);
    GameObject& left = *Part(*robot, "Gun Left");
    GameObject& right = *Part(*robot, "Gun Right");
    ShootAt(left);
    EXPECT_TRUE(robot->mbalive);
    EXPECT_GE(robot->mfCurrrentLife, 1.0f);
    ShootAt(right);
    EXPECT_FALSE(robot->Armed());
    GameObject& hull = robot->gameObject();
    ShootAt(hull);
    EXPECT_FALSE(robot->mbalive);
    EXPECT_EQ(ear->Count(MissionEvent::EnemyKilled), 1);
}

TEST_F(BossTest, TheRobotWalksItsRouteAndFiresBothGunsOnlyWhileStanding) {
    AI_RobotScript* robot = MakeRobot(60);
    ASSERT_NE(robot, nullptr);
    // The template's 5 s delay, then a walk to a route point: standing there it fires.
    ASSERT_TRUE(RunUntil([&] { return robot->Chains() >= 1; }, 7.0f));
    bool walked = false, stoodAndFired = false;
    RunUntil([&] {
        walked = walked || !robot->mbShoot;
        stoodAndFired = stoodAndFired || (robot->mbShoot && !damage->amounts.empty());
        return walked && stoodAndFired;
    }, 20.0f);
    EXPECT_TRUE(walked);
    EXPECT_TRUE(stoodAndFired) << "its rounds reach the player";
    EXPECT_LE(robot->Chains(), AI_RobotScript::kMaxChains);
}

TEST_F(BossTest, TheHumanBossWalksThenFiresFourSecondBurstsAndDiesOfItsLife) {
    GameObject* b = factory->CreateAIBossHuman(engine::Templates::Get("AI_HumanBoss"), &Start(Vec3(0, 0, 6)),
                                               &Route({{-3, 0, 6}, {3, 0, 8}, {0, 0, 4}}), 0.5f, 1);
    ASSERT_NE(b, nullptr);
    auto* boss = b->GetComponent<AI_BossScript>();
    ASSERT_TRUE(b->GetComponent<IK_BossHandler>()) << "its hands on the gun";
    Frames(1);
    EXPECT_FLOAT_EQ(boss->mfCurrrentLife, 500.0f);
    // The first burst comes 2 + 5..7 s in, and lasts four seconds.
    EXPECT_FALSE(RunUntil([&] { return boss->mbShoot; }, 6.9f));
    ASSERT_TRUE(RunUntil([&] { return boss->mbShoot; }, 2.2f));
    EXPECT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 3.5f)) << "its burst reaches the player";
    EXPECT_FALSE(RunUntil([&] { return !boss->mbShoot; }, 3.0f));
    EXPECT_TRUE(RunUntil([&] { return !boss->mbShoot; }, 1.3f));
    EXPECT_EQ(engine::Templates::Get("AI_HumanBoss")->tag(), "MinigunBoss");

    // Hit while walking, it stands until its next walk.
    ASSERT_TRUE(boss->agent);
    ShootAt(*b);
    EXPECT_TRUE(boss->agent->isStopped());
    Frames(60);
    EXPECT_TRUE(boss->agent->isStopped()) << "still standing";
    EXPECT_TRUE(RunUntil([&] { return boss->mbShoot; }, 7.5f));
    EXPECT_TRUE(RunUntil([&] { return !boss->agent->isStopped(); }, 4.5f)) << "walks again after the burst";
    for (int i = 0; i < 48; ++i) ASSERT_EQ(ShootAt(*b), b);
    EXPECT_TRUE(boss->mbAlive);
    ShootAt(*b);
    EXPECT_FALSE(boss->mbAlive);
    ShootAt(*b);
    EXPECT_EQ(ear->Count(MissionEvent::EnemyKilled), 1);
    EXPECT_EQ(ear->Sum(MissionEvent::Score), 0.0f) << "its score comes as it leaves";
    Frames(105);
    EXPECT_EQ(ear->Sum(MissionEvent::Score), static_cast<float>(AI_BossScript::kScore));
    EXPECT_TRUE(factory->AI_CharactersList.empty());
}

class EscortTest : public BossTest {
protected:
    // The target at (0, 0, 0) with a route north, and its four escorts.
    BossGuardScript* MakeParty() {
        GameObject* t = factory->CreateAIBodyGuard(engine::Templates::Get("AI_EscortedTarget"), &Start(Vec3(0, 0, 0)),
                                                   &Route({{0, 0, 4}, {0, 0, 8}, {0, 0, 14}}), 0.5f, 1,
                                                   engine::Templates::Get("AI_Escort"));
        return t ? t->GetComponent<BossGuardScript>() : nullptr;
    }
    static std::vector<AI_BodyguardScript*> Escorts(const BossGuardScript& target) {
        std::vector<AI_BodyguardScript*> out;
        for (const auto& g : target.myGuards)
            if (GameObject* go = g.Get()) out.push_back(go->GetComponent<AI_BodyguardScript>());
        return out;
    }
};

TEST_F(EscortTest, KillingAnEscortSendsTheTargetRunningAndEveryEscortFiring) {
    BossGuardScript* target = MakeParty();
    ASSERT_NE(target, nullptr);
    std::vector<AI_BodyguardScript*> escorts = Escorts(*target);
    ASSERT_EQ(escorts.size(), 4u);
    // It leaves the create point after its first wait: escorts 1 and 2 start with it.
    ASSERT_TRUE(RunUntil([&] { return escorts[0]->_isFollow && escorts[1]->_isFollow; }, 8.0f));
    EXPECT_FALSE(escorts[2]->_isFollow);

    // An assault round on an escort only counts as a hit; a sniper's kills.
    GameObject& first = escorts[0]->gameObject();
    ShootAt(first);
    EXPECT_FALSE(escorts[0]->_isDead);
    EXPECT_FALSE(target->Running());
    ShootAt(first, eLEVEL_GUN_STATE::Sniper);
    EXPECT_TRUE(escorts[0]->_isDead);

    EXPECT_TRUE(target->Running());
    ASSERT_TRUE(target->agent);
    EXPECT_FLOAT_EQ(target->agent->speed, BossGuardScript::kRunSpeed);
    EXPECT_LT(glm::distance(target->agent->destination(), Vec3(0, 0, 14)), 0.5f) << "for the route's end";
    for (size_t i = 1; i < escorts.size(); ++i) {
        EXPECT_TRUE(escorts[i]->mbAlertAI) << "escort " << i;
        EXPECT_TRUE(escorts[i]->agent->isStopped()) << "escort " << i;
    }
    // They fire at the player (their firing clips raise the events).
    EXPECT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 4.0f));
    EXPECT_TRUE(RunUntil([&] { return glm::distance(target->transform().position(), Vec3(0, 0, 14)) < 1.0f; },
                         6.0f));
}

TEST_F(EscortTest, EscortsTakeTheirPlacesBesideTheRouteAsTheTargetWalksOn) {
    // A route of three points: escorts 1 and 2 end beside point 1 (the first), 3 and 4 beside the
    // third, each a metre to its side; the target walks to the last point.
    BossGuardScript* target = MakeParty();
    ASSERT_NE(target, nullptr);
    std::vector<AI_BodyguardScript*> escorts = Escorts(*target);
    ASSERT_EQ(escorts.size(), 4u);
    EXPECT_FALSE(escorts[0]->SideLeft);
    EXPECT_TRUE(escorts[1]->SideLeft);
    ASSERT_TRUE(RunUntil([&] { return glm::distance(target->transform().position(), Vec3(0, 0, 14)) < 0.6f; },
                         40.0f));
    Frames(200);
    const Vec3 expected[4] = {{-1, 0, 4}, {1, 0, 4}, {-1, 0, 14}, {1, 0, 14}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(escorts[i]->_isFollow) << "escort " << i;
        EXPECT_LT(glm::distance(escorts[i]->transform().position(), expected[i]), 0.6f)
            << "escort " << i << " at " << escorts[i]->transform().position().x << ", "
            << escorts[i]->transform().position().z;
        EXPECT_FALSE(escorts[i]->mbAlertAI);
    }
    EXPECT_TRUE(damage->amounts.empty()) << "quiet escorts do not fire";
}

TEST_F(EscortTest, TheTargetFallsOnlyToASniperAndAlertsOnlyStartedEscortsBesideIt) {
    BossGuardScript* target = MakeParty();
    ASSERT_NE(target, nullptr);
    std::vector<AI_BodyguardScript*> escorts = Escorts(*target);
    ASSERT_TRUE(RunUntil([&] { return escorts[0]->_isFollow; }, 8.0f));
    GameObject& t = target->gameObject();
    GameObject& head = t.transform().Find("Head")->gameObject();
    ShootAt(t);
    EXPECT_EQ(ShootAt(head), &head);
    EXPECT_TRUE(target->mbalive) << "an assault round does not hurt it, on its body or its head";
    // Walk with it a little, so escorts 1 and 2 stand near it and 3 and 4 wait further on.
    Frames(50);
    ShootAt(head, eLEVEL_GUN_STATE::Sniper);
    EXPECT_FALSE(target->mbalive) << "a sniper's round on its head kills it";
    EXPECT_FALSE(escorts[2]->mbAlertAI) << "not started: not alerted";
    EXPECT_FALSE(escorts[3]->mbAlertAI);
    for (int i = 0; i < 2; ++i) {
        const float d = glm::distance(escorts[i]->transform().position(), t.transform().position());
        EXPECT_EQ(escorts[i]->mbAlertAI, d < BossGuardScript::kAlertReach) << "escort " << i << " at " << d;
    }
    EXPECT_EQ(factory->AI_CharactersList.size(), 1u);
    Frames(105);
    EXPECT_TRUE(factory->AI_CharactersList.empty()) << "its wave closes with escorts still standing";
}

}  // namespace
}  // namespace enemytest
