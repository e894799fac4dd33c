// The enemy base and the factory on their own: difficulty tables, the firing-event rule and
// aim spread, the damage receivers by name, cover-position volumes, and the wave report.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "enemies/AI_ActionsScript.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/AI_PositionDetails.h"
#include "enemies/AI_managerScripts.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "mission/StarRewardsManager.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// A gunner that counts its own hits, to show the receivers stay virtual through their names.
class TestGunner : public AI_ActionsScript {
    HC_COMPONENT(TestGunner, AI_ActionsScript)
public:
    // Only the override below raises this count, so it separates a message that reached the
    // override from one that ran the base receiver.
    int hits = 0;
    // Does not call the base version, so a hit heard here never reaches the star tracker. The
    // damage test relies on that.
    void OnUpdateHealthCount() override { ++hits; }
};
HC_DEFINE_COMPONENT(TestGunner) {}

class EnemyTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fixed seed makes the random aim draws the same on each run, so the spread test cannot
        // pass once and fail the next time.
        engine::Random::InitState(11);
    }
    static GameObject& Make(std::string name, GameObject* parent = nullptr) {
        return engine::World::Get().ActiveScene().CreateObject(std::move(name), parent);
    }
    // At the default step 50 frames make one second of game time. Tests that wait on a delay count
    // their frames from this.
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
    }
};

TEST_F(EnemyTest, SoldierAndJeepGunnerTablesByLevel) {
    // The rows of levels 1..8 are the designers' table itself; what the code adds is this: any
    // other level takes the last row (life 700, N 2 for a soldier and 1 for a jeep gunner,
    // spread base 0.1), and the accuracy stored is the spread base over 3.
    for (const int level : {0, 9, -4, 1000}) {
        SCOPED_TRACE(level);
        // Levels 0 and 9 sit just outside the table at either end, and -4 and 1000 lie far outside
        // it. The accuracy is written as the division, about 0.0333, rather than as a rounded
        // decimal.
        EXPECT_EQ(AI_ActionsScript::CoverSoldierDifficulty(level),
                  (AI_Difficulty{700, 2, 0.1f / 3.0f}));
        EXPECT_EQ(AI_ActionsScript::JeepGunnerDifficulty(level),
                  (AI_Difficulty{700, 1, 0.1f / 3.0f}));
    }
    // Both kinds read one row: only the firing count N differs.
    for (int level = 1; level <= 8; ++level) {
        SCOPED_TRACE(level);
        const AI_Difficulty soldier = AI_ActionsScript::CoverSoldierDifficulty(level);
        const AI_Difficulty jeep = AI_ActionsScript::JeepGunnerDifficulty(level);
        // Compares the two kinds with each other and not with fixed numbers, so the designers can
        // retune a row without touching this loop.
        EXPECT_FLOAT_EQ(jeep.life, soldier.life);
        EXPECT_FLOAT_EQ(jeep.gunAccuracy, soldier.gunAccuracy);
    }
}

TEST_F(EnemyTest, HelicopterGunnerTableByDifficultyClassStoresTheSpreadAsListed) {
    // A soldier's accuracy would be a third of the listed spread, but here 0.5 is expected back as
    // 0.5. The result is an optional, so an empty one fails this comparison too.
    EXPECT_EQ(AI_ActionsScript::ChopperGunnerDifficulty(AI_LevelState::Easy),
              (AI_Difficulty{30, 7, 0.5f}));
    EXPECT_EQ(AI_ActionsScript::ChopperGunnerDifficulty(AI_LevelState::Medium),
              (AI_Difficulty{60, 5, 0.2f}));
    EXPECT_EQ(AI_ActionsScript::ChopperGunnerDifficulty(AI_LevelState::Hard),
              (AI_Difficulty{90, 3, 0.1f}));
    EXPECT_EQ(AI_ActionsScript::ChopperGunnerDifficulty(AI_LevelState::None), std::nullopt)
        << "None keeps the designer values";
}

TEST_F(EnemyTest, ASoldierAndAJeepGunnerConfigureThemselvesFromTheirLevel) {
    // Nothing hands this object to the soldier. The target check further down shows that he finds
    // it for himself.
    GameObject& lookAt = Make("PlayerLookAt");
    GameObject& s = Make("Soldier");
    auto* soldier = s.AddComponent<AI_BehaviuorScript>();
    // Must be set before the first frame, because the soldier reads his level while configuring
    // himself during it. Level 0 is outside the table and so gives the last row.
    soldier->mi_AILevel = 0;
    Frames(1);
    EXPECT_FLOAT_EQ(soldier->mfLifeTIme, 700.0f);
    EXPECT_FLOAT_EQ(soldier->mfCurrrentLife, 700.0f);
    EXPECT_EQ(soldier->miShootingFreaquency, 2);
    EXPECT_FLOAT_EQ(soldier->mfGunAccuracy, 0.1f / 3.0f);
    EXPECT_EQ(soldier->T_aiTarget.Get(), &lookAt);

    GameObject& g = Make("Gunner");
    auto* gunner = g.AddComponent<AI_JeepArmy>();
    // Configuring writes the level into this label, so the label has to be in place before the
    // call.
    gunner->txt_AILevel = Make("Level", &g).AddComponent<engine::ui::Text>();
    gunner->mi_AILevel = 9;
    // Called directly with no frame run, unlike the soldier above, who is left to configure
    // himself.
    gunner->SetAiConfigurationFunction();
    EXPECT_FLOAT_EQ(gunner->mfLifeTIme, 700.0f);
    EXPECT_FLOAT_EQ(gunner->mfCurrrentLife, 700.0f);
    EXPECT_EQ(gunner->miShootingFreaquency, 1);
    // The label shows the level as given, 9, even though the numbers come from the table's last
    // row.
    EXPECT_EQ(gunner->txt_AILevel->text, "9");
}

TEST_F(EnemyTest, OnlyEveryNthFiringEventFiresAndTheCounterNeverResets) {
    auto* g = Make("Gunner").AddComponent<TestGunner>();
    g->miShootingFreaquency = 3;
    // The count belongs to the caller and is passed in by reference; the gunner supplies only N.
    std::int32_t counter = 0;
    std::vector<int> fired;
    for (int event = 1; event <= 10; ++event)
        if (g->CountFiringEvent(counter)) fired.push_back(event);
    EXPECT_EQ(fired, (std::vector<int>{3, 6, 9}));
    // A counter that restarted after each shot would stand at 1 after ten events with N 3, and
    // this one stands at 10.
    EXPECT_EQ(counter, 10);

    // A designer N of 0 fires on every event rather than dividing by zero.
    g->miShootingFreaquency = 0;
    counter = 0;
    EXPECT_TRUE(g->CountFiringEvent(counter));
    EXPECT_TRUE(g->CountFiringEvent(counter));
}

TEST_F(EnemyTest, TheAimSpreadAddsOneDrawToEveryAxisWithinTheSpread) {
    auto* g = Make("Gunner").AddComponent<TestGunner>();
    g->mfGunAccuracy = 0.5f;
    const Vec3 target(10, 2, -4);
    bool varied = false;
    Vec3 first{};
    for (int i = 0; i < 200; ++i) {
        const Vec3 d = g->SpreadAimPoint(target) - target;
        // One draw is shared by the three axes, so the aim point slides along a diagonal. The
        // tolerance is for rounding: adding to 10 and subtracting it again loses more digits than
        // doing so with 2.
        EXPECT_NEAR(d.x, d.y, 1e-5f);
        EXPECT_NEAR(d.y, d.z, 1e-5f);
        // The draw may go either way, hence the absolute value. Floats near 10.5 lie about 1e-6
        // apart, which is what the margin allows for.
        EXPECT_LE(std::abs(d.x), 0.5f + 1e-6f);
        if (i == 0) first = d;
        // A fixed offset would pass both checks above, so this one asks that some draw differ from
        // the first.
        varied = varied || glm::distance(d, first) > 1e-3f;
    }
    EXPECT_TRUE(varied);
    g->mfGunAccuracy = 0.0f;
    EXPECT_EQ(g->SpreadAimPoint(target), target);
}

TEST_F(EnemyTest, DamageMessagesReachOverridesAndTheBaseReportsHitsToTheTracker) {
    auto* tracker = Make("Stars").AddComponent<StarRewardsManager>();
    GameObject& enemy = Make("Enemy");
    auto* gunner = enemy.AddComponent<TestGunner>();
    EXPECT_TRUE(enemy.SendMessage("OnUpdateHealthCount"));
    EXPECT_EQ(gunner->hits, 1);
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 0) << "the override replaces the base";
    // TestGunner does not override this receiver, so the base one runs and the tracker's count
    // goes from 0 to 1.
    EXPECT_TRUE(enemy.SendMessage("DeathAnimation"));
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 1);

    // The base firing routine only waits its delay.
    const uint32_t id = gunner->StartCoroutine(gunner->ShootingFreaquency(0.5f), "fire");
    EXPECT_NE(id, 0u);
    // 20 frames are 0.4 s, short of the 0.5 s delay. The 6 that follow bring it to 0.52 s, just
    // past it.
    Frames(20);
    EXPECT_TRUE(gunner->IsCoroutineRunning("fire"));
    Frames(6);
    EXPECT_FALSE(gunner->IsCoroutineRunning("fire"));
}

TEST_F(EnemyTest, APositionVolumeSetsPostureAndDifficultyClassByNumber) {
    struct Case {
        PosState pos;
        AilevelState level;
        AICoverState posture;
        AI_LevelState cls;
    };
    // Left and right cross over between the two enums: LeftStandCover gives RightSideCover and
    // RightStandCover gives LeftSideCover. The values are matched by number, so reordering either
    // enum changes the postures.
    const Case cases[] = {
        {PosState::None, AilevelState::Hard, AICoverState::StandAndShoot, AI_LevelState::Hard},
        {PosState::LeftStandCover, AilevelState::Easy, AICoverState::RightSideCover,
         AI_LevelState::Easy},
        {PosState::RightStandCover, AilevelState::None, AICoverState::LeftSideCover,
         AI_LevelState::None},
        {PosState::SitLeftCover, AilevelState::Medium, AICoverState::LeftSitandUpCover,
         AI_LevelState::Medium},
        {PosState::StandAndShoot, AilevelState::Hard, AICoverState::StandAndShoot,
         AI_LevelState::Hard},
    };
    auto* volume = Make("Volume").AddComponent<AI_PositionDetails>();
    for (const Case& c : cases) {
        GameObject& s = Make("Soldier");
        auto* soldier = s.AddComponent<AI_BehaviuorScript>();
        soldier->_Maicoverstate = AICoverState::StandAndShoot;
        soldier->_mAiLevelState = AI_LevelState::Medium;
        GameObject& body = Make("Body", &s);  // the collider sits on a child
        // The tag is on the child and the script on its parent, so the volume has to test the
        // object that entered and then look upwards for the soldier.
        body.setTag("AI");
        volume->ePosState = c.pos;
        volume->eAiLevelState = c.level;
        volume->OnObjectEntered(body);
        EXPECT_EQ(soldier->_Maicoverstate, c.posture) << static_cast<int>(c.pos);
        EXPECT_EQ(soldier->_mAiLevelState, c.cls) << static_cast<int>(c.pos);
    }

    // Not tagged "AI": left alone.
    GameObject& s = Make("Other");
    // This object does carry the soldier script, so the missing tag alone keeps the volume from
    // changing it.
    auto* soldier = s.AddComponent<AI_BehaviuorScript>();
    volume->ePosState = PosState::SitLeftCover;
    volume->OnObjectEntered(s);
    // None is the posture a new soldier starts with. Had the volume acted, SitLeftCover would have
    // made it LeftSitandUpCover, as in the table.
    EXPECT_EQ(soldier->_Maicoverstate, AICoverState::None);
}

TEST_F(EnemyTest, TheFactoryNamesItsEnemiesAndReportsAnEmptiedWaveOnce) {
    engine::Scene& library = engine::World::Get().PersistentScene();
    GameObject& tmpl = library.CreateObject("SoldierTemplate");
    tmpl.AddComponent<AI_BehaviuorScript>();
    tmpl.SetActive(false);  // a pattern, never run itself
    GameObject& at = Make("At");
    auto* factory = Make("Factory").AddComponent<AI_managerScripts>();

    // Nothing created: an empty list is no wave to report.
    Frames(3);
    EXPECT_FALSE(factory->isCallLevelManager);

    // Switched on just while the two copies are made, so that they come out active. No frame runs
    // before it is switched off again.
    tmpl.SetActive(true);
    GameObject* a = factory->CreateAIFunction(&tmpl, &at, &at, 2, AICoverState::RightSideCover);
    GameObject* b = factory->CreateAIFunction(&tmpl, &at, &at, 2, AICoverState::RightSideCover);
    tmpl.SetActive(false);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name(), "AI_Soldier0");
    EXPECT_EQ(b->name(), "AI_Soldier1");
    EXPECT_EQ(factory->createdPlayerCount, 2);
    // Creating an enemy raises the flag at once, before a frame has run. It stays up while a
    // report is still owed for the wave.
    EXPECT_TRUE(factory->isCallLevelManager);

    // The two enemies leave in different ways: this one's object is destroyed and the factory has
    // to notice, while the other is taken off the list by a call and its object stays.
    engine::Destroy(a);
    Frames(2);
    EXPECT_TRUE(factory->isCallLevelManager) << "one still stands";
    factory->RemoveCharacter(b);
    Frames(1);
    // The lowered flag is what keeps the still empty list from being reported again on later
    // frames.
    EXPECT_FALSE(factory->isCallLevelManager) << "reported";
    EXPECT_EQ(factory->createdPlayerCount, 0);
    EXPECT_NE(engine::World::Get().ActiveScene().FindAny("AI_Soldier1"), nullptr)
        << "the list lets go; the enemy's object is its own business";

    // A missing template creates nothing and says so.
    EXPECT_EQ(factory->CreateAIFunction(nullptr, &at, &at, 1, AICoverState::None), nullptr);
    const hc_test::Lines errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no template"), std::string::npos) << errors[0];
    // The refused creation must not leave a null entry behind, since an entry in the list counts
    // as an enemy still standing.
    EXPECT_TRUE(factory->AI_CharactersList.empty());
}

}  // namespace
