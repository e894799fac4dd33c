// The cover soldier from its creation by the factory to its removal: the run to cover, the
// freeze outside play, the firing cycle and its bullets, the hits by name, the death
// sequence, and the animation driver's look and hand goals.
#include <gtest/gtest.h>

#include <algorithm>

#include "EnemyCombatFixture.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"

namespace enemytest {
namespace {

// Stands for one body hit. The tests send it themselves in place of a weapon, and each one takes
// 10 from the soldier's life.
const engine::MessageId kBodyHit{"OnUpdateHealthCount"};

// The places fixed here give the tests their numbers: soldiers start at the origin, the cover
// point is at (6, 0, 4) and the player at (0, 0, 20). A soldier waits for its alert, runs to
// cover, then fires in cycles, and each test follows it or steps in at one of those stages.
class CoverSoldierTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        InstallFloor();
        MakePlayer(Vec3(0, 0, 20));
        GameObject& ui = Make("HUD");
        hud = ui.AddComponent<InGameUIManager>();
        tracker = Make("Stars").AddComponent<TrackerProbe>();
        factory = Make("Factory").AddComponent<AI_managerScripts>();
        cover = &Make("CoverPoint", nullptr, Vec3(6, 0, 4));
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        // Rewards are a static total that outlives a test, so without this the score checks would
        // depend on which tests ran before.
        StaticVariables::_iRewardsInLevel = 0;
    }
    AI_BehaviuorScript* Spawn(int level, AICoverState posture, GameObject* to) {
        GameObject& pattern = SoldierPattern();
        // Null from the factory is passed on as null, so a caller that may be refused must check
        // before using the result.
        GameObject* s =
            factory->CreateAIFunction(&pattern, &Make("SpawnPoint"), to, level, posture);
        return s ? s->GetComponent<AI_BehaviuorScript>() : nullptr;
    }
    static engine::Animator& Anim(AI_BehaviuorScript& s) {
        return *s.gameObject().GetComponent<engine::Animator>();
    }
    InGameUIManager* hud = nullptr;
    TrackerProbe* tracker = nullptr;
    AI_managerScripts* factory = nullptr;
    GameObject* cover = nullptr;
};

TEST_F(CoverSoldierTest, RunsToCoverTakesItAndFiresOnEveryNthEvent) {
    AI_BehaviuorScript* s = Spawn(2, AICoverState::RightSideCover, cover);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(Anim(*s).hasController()) << "the shipped soldier controller loads";
    Frames(1);
    EXPECT_FLOAT_EQ(s->mfLifeTIme, 200.0f);
    EXPECT_EQ(s->miShootingFreaquency, 5);
    // MbReachedPOs is true both before the run and after it, and false only under way. A test that
    // wants the arrival must therefore see it go false first, as the next wait does.
    EXPECT_TRUE(s->MbReachedPOs) << "waiting for its alert";

    ASSERT_TRUE(RunUntil([&] { return !s->MbReachedPOs; }, 2.1f)) << "alerted within 2 s";
    EXPECT_EQ(Anim(*s).GetInteger("States"), 1);
    Frames(20);
    EXPECT_GT(Anim(*s).GetFloat("Move"), 0.5f) << "blending into the run";
    EXPECT_TRUE(Anim(*s).GetCurrentStateInfo(0).IsName("Run"));

    // A pause freezes the run where it is.
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    Frames(20);  // it brakes to a halt
    const Vec3 held = s->transform().position();
    Frames(30);
    EXPECT_LT(glm::distance(s->transform().position(), held), 0.05f);
    // The animator's speed goes to zero as well, so the run clip does not play on the spot while
    // the soldier is held.
    EXPECT_EQ(Anim(*s).speed, 0.0f);
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;

    ASSERT_TRUE(RunUntil([&] { return s->_mAiState == AIState::Cover; }, 8.0f));
    EXPECT_TRUE(s->MbReachedPOs);
    // Height is multiplied away, so only the distance over the floor counts.
    EXPECT_LT(glm::distance(s->transform().position() * Vec3(1, 0, 1), Vec3(6, 0, 4)), 0.6f);
    EXPECT_FALSE(s->agent->enabled());
    Frames(15);  // ResetValues and ChangeStateSpeed
    EXPECT_EQ(Anim(*s).GetInteger("States"), 2);
    EXPECT_EQ(Anim(*s).GetInteger("CoverSide"), 1);
    const Vec3 facing = s->transform().forward();
    // From the cover point at (6, 0, 4) to the player at (0, 0, 20) is (-6, 0, 16). A dot product
    // above 0.95 allows about 18 degrees off that line.
    EXPECT_GT(glm::dot(facing, glm::normalize(Vec3(-6, 0, 16))), 0.95f) << "turned to the player";

    // Fire windows open and the firing events come; only every fifth makes a bullet.
    int bullets = 0;
    // A handle rather than a pointer, since a bullet can be destroyed while the test goes on.
    engine::Handle<GameObject> last;
    ASSERT_TRUE(RunUntil(
        [&] {
            // A bullet is counted when NewBullet changes to another live object. The count comes
            // before the stop test below, so a bullet made on the twentieth event is not missed.
            if (s->NewBullet && s->NewBullet.Get() != last.Get()) {
                last = s->NewBullet;
                ++bullets;
            }
            return s->miBulletNo >= 20;
        },
        40.0f));
    // Integer division: 20 events make 4 bullets, and 21 to 24 would still make 4.
    EXPECT_EQ(bullets, s->miBulletNo / 5);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->GetComponent<AI_bulletScript>()->iBulletHitVal, 6) << "3 x level 2";
    EXPECT_TRUE(s->IsCoroutineRunning("ShootingCycle"));
}

TEST_F(CoverSoldierTest, TheFirstBulletComesOnTheNthEventAndItsValueIsCapped) {
    AI_BehaviuorScript* s = Spawn(1, AICoverState::LeftSideCover, cover);
    Frames(1);
    ASSERT_EQ(s->miShootingFreaquency, 7);
    // The method is called directly, as the firing clip's events would call it, so the count can
    // be checked without waiting for the run and cover. At level 1 a bullet is due on every
    // seventh event.
    for (int i = 0; i < 6; ++i) s->ShootPLAyer();
    EXPECT_FALSE(s->NewBullet) << "six events, no bullet";
    s->ShootPLAyer();
    ASSERT_TRUE(s->NewBullet);
    EXPECT_EQ(s->NewBullet->GetComponent<AI_bulletScript>()->iBulletHitVal, 3);
    EXPECT_TRUE(s->bulletShot.Get() == nullptr) << "no flash template, no flash";
    EXPECT_EQ(AI_BehaviuorScript::BulletHitValueForLevel(5), 12) << "15 capped at 12";
    // Level 4 reaches the cap exactly, 3 x 4 = 12, so from there on a higher level adds nothing to
    // a bullet.
    EXPECT_EQ(AI_BehaviuorScript::BulletHitValueForLevel(4), 12);
    EXPECT_EQ(AI_BehaviuorScript::BulletHitValueForLevel(2), 6);
    // The bullet heads for the player's chest.
    const Vec3 v = s->NewBullet->GetComponent<engine::Rigidbody>()->velocity();
    // A bullet at rest must fail here, because normalising a zero vector on the next line gives no
    // usable direction. The 0.8 there leaves about 37 degrees for the gun's offset and the height
    // of the chest.
    ASSERT_GT(glm::length(v), 1.0f);
    EXPECT_GT(glm::dot(glm::normalize(v), Vec3(0, 0, 1)), 0.8f);
}

TEST_F(CoverSoldierTest, BodyHitsKillOnTheFifteenthAndTheObjectLeavesTheListLater) {
    AI_BehaviuorScript* s = Spawn(1, AICoverState::LeftSideCover, cover);
    GameObject& canvas = Make("LifeBar", &s->gameObject());
    s->LifeBar_Canvas = &canvas;
    s->ImLifeBar = Make("Fill", &canvas).AddComponent<engine::ui::Image>();
    Frames(1);
    GameObject& body = Make("Chest", &s->gameObject());  // the weapon hits a child collider
    // Level 1 starts with 150 life, so fourteen hits of 10 leave 10. The bar shows what is left
    // over the full life, 10 / 150, or about 0.07.
    for (int i = 0; i < 14; ++i) body.SendMessageUpwards(kBodyHit);
    EXPECT_TRUE(s->mbalive) << "10 of 150 left after fourteen";
    EXPECT_NEAR(s->ImLifeBar->fillAmount, 10.0f / 150.0f, 1e-5f);
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 14);
    EXPECT_EQ(tracker->kills, 0);
    body.SendMessageUpwards(kBodyHit);
    EXPECT_FALSE(s->mbalive);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 50);
    EXPECT_EQ(tracker->kills, 1);
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 15) << "the death counts its hit";
    EXPECT_FLOAT_EQ(s->mfLifeTIme, 0.0f);
    EXPECT_FALSE(canvas.activeSelf());

    // Further hits on the body do nothing more.
    body.SendMessageUpwards(kBodyHit);
    // DeathAnimation kills without going through the life count, so it has to be refused on a dead
    // soldier separately from the body hit above.
    s->gameObject().SendMessage("DeathAnimation");
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 50);
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 15);

    Frames(6);
    // Six frames are only 0.12 s, so the blend into the death clip may still be running; either
    // state is accepted.
    EXPECT_TRUE(Anim(*s).GetCurrentStateInfo(0).IsName("Death") || Anim(*s).IsInTransition(0));
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Kill"), 1);
    EXPECT_FALSE(Anim(*s).GetBool("Fire"));
    EXPECT_EQ(factory->AI_CharactersList.size(), 1u) << "dead, still listed";
    // The soldier is destroyed during the next wait, after which s must not be used; the handle
    // can still be asked whether it is gone.
    const engine::Handle<GameObject> soldier(&s->gameObject());
    Frames(125);  // 2.5 s after the death
    EXPECT_FALSE(soldier);
    EXPECT_TRUE(factory->AI_CharactersList.empty());
    EXPECT_FALSE(factory->isCallLevelManager) << "the wave was reported";
}

TEST_F(CoverSoldierTest, HeadShotsSniperHitsAndRocketsScoreByTheirRules) {
    struct Case {
        const char* message;
        eLEVEL_GUN_STATE kind;
        int score;
        int kills;
        int heads;
    };
    // The soldiers are level 3 and the score is a base times the level: a head shot is 75, or 150
    // with the sniper, a sniper's body hit 75, a rocket nothing. So the rows expect 225, 450, 225
    // and 0. Only the head shots reach the tracker as kills, but each death counts one hit.
    const Case cases[] = {
        {"HeadShotFunction", eLEVEL_GUN_STATE::Assault, 75 * 3, 1, 1},
        {"HeadShotFunction", eLEVEL_GUN_STATE::Sniper, 150 * 3, 1, 1},
        {"DeathAnimation", eLEVEL_GUN_STATE::Sniper, 75 * 3, 0, 0},
        {"DeathAnimation", eLEVEL_GUN_STATE::RPG, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " " + std::string(ToString(c.kind)));
        // The message does not carry the weapon; the selected gun decides the score, so it is set
        // before the hit is sent.
        StaticVariables::mGunSelectedState = c.kind;
        StaticVariables::_iRewardsInLevel = 0;
        // One tracker serves all four cases, so its counts must start from zero in each.
        tracker->kills = tracker->headShots = tracker->iBulletHitEnemyCount = 0;
        AI_BehaviuorScript* s = Spawn(3, AICoverState::StandAndShoot, cover);
        Frames(1);
        s->gameObject().SendMessage(c.message);
        s->gameObject().SendMessage(c.message);  // a second hit before it is gone
        EXPECT_FALSE(s->mbalive);
        EXPECT_EQ(StaticVariables::_iRewardsInLevel, c.score);
        EXPECT_EQ(tracker->kills, c.kills);
        EXPECT_EQ(tracker->headShots, c.heads);
        EXPECT_EQ(tracker->iBulletHitEnemyCount, 1);
    }
}

TEST_F(CoverSoldierTest, KilledWhileRunningItNeverTakesCoverNorFires) {
    AI_BehaviuorScript* s = Spawn(6, AICoverState::RightSideCover, cover);
    // The hit must land during the run: before the alert there would be no movement to stop and no
    // arrival to prevent.
    ASSERT_TRUE(RunUntil([&] { return !s->MbReachedPOs; }, 2.1f));
    Frames(10);
    s->gameObject().SendMessage("HeadShotFunction");
    const Vec3 fell = s->transform().position();
    // Two seconds is long enough for a sliding body to show, yet ends before the dead soldier is
    // removed at about 2.5 s, so s can still be read.
    Frames(100);
    EXPECT_NE(s->_mAiState, AIState::Cover);
    EXPECT_EQ(s->miBulletNo, 0);
    EXPECT_FALSE(s->NewBullet);
    EXPECT_LT(glm::distance(s->transform().position(), fell), 0.5f) << "the body does not slide on";
}

TEST_F(CoverSoldierTest, OutsidePlayItNeitherArrivesNorAnimates) {
    // The point is only 0.2 m from the start, so the soldier has practically arrived when it is
    // alerted and nothing but the page can hold it back.
    AI_BehaviuorScript* s = Spawn(1, AICoverState::None, &Make("Near", nullptr, Vec3(0, 0, 0.2f)));
    StaticVariables::mPopUpState = ePOPUP_STATE::RetriveGame;
    // 2.4 s, longer than the longest wait for an alert.
    Frames(120);
    EXPECT_FALSE(s->MbReachedPOs) << "alerted, but the arrival test waits for play";
    EXPECT_NE(s->_mAiState, AIState::Cover);
    EXPECT_EQ(Anim(*s).speed, 0.0f);
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    Frames(2);
    EXPECT_EQ(s->_mAiState, AIState::Cover);
    Frames(10);
    EXPECT_TRUE(Logged(" set which animation u want ")) << "posture None only says so";
    EXPECT_EQ(Anim(*s).GetInteger("CoverSide"), 0);
}

TEST_F(CoverSoldierTest, BadDesignerDataIsReportedAndTheSoldierCarriesOn) {
    // No cover point: it fights from where it stands.
    AI_BehaviuorScript* s = Spawn(1, AICoverState::LeftSitandUpCover, nullptr);
    ASSERT_TRUE(RunUntil([&] { return s->_mAiState == AIState::Cover; }, 3.0f));
    EXPECT_TRUE(TakeError("no cover point"));
    // No bullet template: the firing events are counted and nothing is fired.
    s->obj_SoldierBullet.Reset();
    // Fourteen events would make two bullets at level 1, so the missing template is met twice and
    // must be survived both times.
    for (int i = 0; i < 14; ++i) s->ShootPLAyer();
    EXPECT_FALSE(s->NewBullet);
    EXPECT_TRUE(TakeError("cannot fire"));
    // No template at all: the factory refuses and says so.
    EXPECT_EQ(factory->CreateAIFunction(nullptr, cover, cover, 1, AICoverState::None), nullptr);
    EXPECT_TRUE(TakeError("no template"));
    // No animation driver: "Null", a destination, no cover and no fire.
    GameObject& bare = Pattern("Bare");
    bare.AddComponent<engine::NavMeshAgent>();
    bare.AddComponent<AI_BehaviuorScript>();
    GameObject* b = factory->CreateAIFunction(&bare, &Make("At"), cover, 1, AICoverState::None);
    auto* plain = b->GetComponent<AI_BehaviuorScript>();
    ASSERT_TRUE(RunUntil([&] { return Logged("Null"); }, 2.1f));
    // The log line is waited for first because MbReachedPOs is also true before the alert; tested
    // straight away, it would pass without any run.
    ASSERT_TRUE(RunUntil([&] { return plain->MbReachedPOs; }, 10.0f));
    EXPECT_EQ(plain->_mAiState, AIState::None);
    EXPECT_FALSE(plain->IsCoroutineRunning("ShootingCycle"));
}

TEST_F(CoverSoldierTest, TheDriverSetsLookAndHandGoalsInTheIkPass) {
    AI_BehaviuorScript* s = Spawn(1, AICoverState::LeftSideCover, cover);
    auto* driver = s->gameObject().GetComponent<IKHandler>();
    GameObject& grip = Make("Grip", &s->gameObject(), Vec3(0.3f, 1.3f, 0.5f));
    driver->LeftHandIK = &grip;
    driver->lookIKweight = 1.0f;
    driver->headIKWeight = 0.7f;
    Frames(2);
    const engine::Animator& anim = Anim(*s);
    // The test never sets the look target; the driver has found the player by its tag.
    EXPECT_EQ(driver->mt_lookIkPosition.Get(), engine::GameObject::FindWithTag("Player"));
    EXPECT_FLOAT_EQ(anim.GetLookAt().weight, 1.0f);
    EXPECT_EQ(anim.GetLookAt().position, Vec3(0, 0, 20));
    EXPECT_FLOAT_EQ(anim.GetIKGoal(engine::AvatarIKGoal::LeftHand).positionWeight, 1.0f);
    EXPECT_EQ(anim.GetIKGoal(engine::AvatarIKGoal::LeftHand).position, grip.transform().position());
    // Only the left hand was given a grip, so the right keeps weight zero and stays where its clip
    // puts it.
    EXPECT_FLOAT_EQ(anim.GetIKGoal(engine::AvatarIKGoal::RightHand).positionWeight, 0.0f);

    s->gameObject().SendMessage("HeadShotFunction");
    Frames(1);
    EXPECT_FLOAT_EQ(anim.GetLookAt().weight, 0.0f) << "the dead fall as the clip says";
}

}  // namespace
}  // namespace enemytest
