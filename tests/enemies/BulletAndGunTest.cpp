// Enemy bullets by what they meet first, the robot's and the boss helicopter's destructible
// guns, and the life bar that keeps its size on screen.
#include <gtest/gtest.h>

#include "EnemyCombatFixture.h"
#include "enemies/AI_GunScripts.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/Ai_HealthBarScaling.h"
#include "enemies/testFlight.h"
#include "player/CoverScript.h"

namespace enemytest {
namespace {

// Bullets either fly through the physics step or are handed their target through OnHitObject, and
// guns are hit through one call for the robot and another for the boss helicopter. The robot's
// call passes every bullet on to the robot, while the helicopter's call reports only a gun that
// breaks. The tests then read life values, the owner's GunPointList and handles, which turn false
// once their object is destroyed. Mission, weapon kind and bullet damage are shared static values,
// so each test sets those it depends on before firing. A frame lasts 0.02 s.
class BulletTest : public CombatTest {};

TEST_F(BulletTest, ABulletFliesIntoThePlayerAndSendsDamageOnceByMission) {
    struct Case {
        int mission;
        eLEVEL_GUN_STATE kind;
        float amount;
    };
    const Case cases[] = {
        {1, eLEVEL_GUN_STATE::Assault, 1.0f},
        {3, eLEVEL_GUN_STATE::Assault, 5.0f},
        {7, eLEVEL_GUN_STATE::RPG, 5.0f},
        {4, eLEVEL_GUN_STATE::Stealth, 25.0f},
    };
    GameObject& bullet = BulletPattern();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission);
        StaticVariables::iSelectedLevel(c.mission);
        StaticVariables::mGunSelectedState = c.kind;
        GameObject& player = MakePlayer(Vec3(0, 0, 6));
        GameObject* shot = Copy(bullet, Vec3(0, 1, 0));
        // The value 9 matches none of the expected amounts, so a hit on the player that used the
        // bullet's own value would fail in each case.
        shot->GetComponent<AI_bulletScript>()->iBulletHitVal = 9;
        shot->GetComponent<engine::Rigidbody>()->AddForce(Vec3(0, 0, 0.2f),
                                                          engine::ForceMode::Impulse);
        const engine::Handle<GameObject> flying(shot);
        // The player stands 6 units away, reached in about 0.3 s. The remaining time would let a
        // second hit from the same bullet show up in the list.
        Frames(60);  // 1.2 s at 20 m/s: long past the player
        ASSERT_EQ(damage->amounts.size(), 1u) << "one bullet, one hit";
        EXPECT_FLOAT_EQ(damage->amounts[0], c.amount);
        EXPECT_FALSE(flying) << "the bullet is gone after its hit";
        EXPECT_NE(engine::World::Get().ActiveScene().FindAny("Blood(Clone)"), nullptr)
            << "a body hit leaves blood, not dust";
        EXPECT_EQ(engine::World::Get().ActiveScene().FindAny("Dust(Clone)"), nullptr);
        // Each case places its player at the same spot, so the old one has to go before the next
        // bullet is fired.
        engine::Destroy(&player);
        Frames(60);
    }
    EXPECT_TRUE(Logged("STEALTH KILL_1"));
}

TEST_F(BulletTest, CoversAndTheFriendAreHurtDirectlyAndOtherTagsOnlyStopTheBullet) {
    GameObject& coverRoot = Make("Cover1");
    // The cover component sits on the parent while the tagged wall is its child, so the bullet has
    // to search upwards from what it touched.
    auto* cover = coverRoot.AddComponent<CoverScript>();
    cover->f_CoverCurrentHealth = 100.0f;
    GameObject& wall = Make("Wall", &coverRoot);
    wall.setTag("Cover");
    GameObject& friendRoot = Make("Friend");
    auto* friendController = friendRoot.AddComponent<FriendProbe>();
    GameObject& friendBone = Make("Arm", &friendRoot);
    friendBone.setTag("Bone");
    GameObject& friendBody = Make("FriendBody");
    friendBody.setTag("PlayerProtect");
    // This body carries its own probe, whereas the arm above relies on its parent's. The two cover
    // both places where the friend's controller can be found.
    auto* friendOwn = friendBody.AddComponent<FriendProbe>();
    GameObject& crate = Make("Crate");
    // It is built just like the crate except for its name, so the name alone must make the bullet
    // fly on.
    GameObject& otherBullet = Make("bullet");
    GameObject& pattern = BulletPattern();

    // Outside a frame a destroyed object goes at once, so the bullet is watched by handle.
    const auto fire = [&](GameObject& target, int value) {
        GameObject* b = Copy(pattern, Vec3(0, 10, 0));
        auto* script = b->GetComponent<AI_bulletScript>();
        script->iBulletHitVal = value;
        const engine::Handle<GameObject> h(b);
        script->OnHitObject(target);
        // A destroyed bullet takes its script with it, so the script may be used again only while
        // the handle still holds. A bullet that survives must have its collider switched off.
        if (h) {
            EXPECT_FALSE(b->GetComponent<engine::BoxCollider>()->enabled());
            script->OnHitObject(target);  // a second contact of the same bullet counts for nothing
        }
        return h;
    };

    fire(wall, 6);
    EXPECT_FLOAT_EQ(cover->f_CoverCurrentHealth, 100.0f) << "display off: the cover takes nothing";
    // With the display on, the same hit of 6 now counts: 100 - 6 = 94.
    cover->isEnabledUI = true;
    EXPECT_FALSE(fire(wall, 6));
    EXPECT_FLOAT_EQ(cover->f_CoverCurrentHealth, 94.0f);

    // The two hits use different amounts, so the lists below show which controller received which,
    // and that neither got both.
    fire(friendBone, 12);
    fire(friendBody, 3);
    EXPECT_EQ(friendController->deducted, (std::vector<float>{12.0f}));
    EXPECT_EQ(friendOwn->deducted, (std::vector<float>{3.0f}));

    EXPECT_FALSE(fire(crate, 5)) << "any other tag: no damage, the bullet still goes";
    const engine::Handle<GameObject> intoBullet = fire(otherBullet, 5);
    ASSERT_TRUE(intoBullet) << "meeting another bullet it flies on";
    Frames(1);
    EXPECT_NE(engine::World::Get().ActiveScene().FindAny("Dust(Clone)"), nullptr);

    // It does not fly on for ever.
    Frames(260);
    EXPECT_FALSE(intoBullet);
}

TEST_F(BulletTest, AWallWithoutItsCoverComponentIsReportedNotACrash) {
    GameObject& stray = Make("StrayWall");
    stray.setTag("Cover");
    GameObject* b = Copy(BulletPattern(), Vec3(0));
    const engine::Handle<GameObject> h(b);
    // The bullet must be used up even though no damage can be delivered, and the error must name
    // the missing component.
    b->GetComponent<AI_bulletScript>()->OnHitObject(stray);
    EXPECT_FALSE(h);
    EXPECT_TRUE(TakeError("no CoverScript"));
}

// Counts the hits reported to the robot and does nothing else. The base handling is not called, so
// the robot's own life and death logic cannot disturb the gun checks.
class RobotProbe : public AI_RobotScript {
    HC_COMPONENT(RobotProbe, AI_RobotScript)
public:
    int hits = 0;
    void OnUpdateHealthCount() override { ++hits; }
};
HC_DEFINE_COMPONENT(RobotProbe) {}

// Stands in for the helicopter in the same way, counting reported hits and calls for its death
// without running either reaction.
class FlightProbe : public testFlight {
    HC_COMPONENT(FlightProbe, testFlight)
public:
    int hits = 0;
    int deaths = 0;
    void OnUpdateHealthCount() override { ++hits; }
    void DeathAnimation() override { ++deaths; }
};
HC_DEFINE_COMPONENT(FlightProbe) {}

TEST_F(BulletTest, RobotGunsHoldAThirdEachAndBreakTakingTheirMuzzles) {
    GameObject& r = Make("Robot");
    auto* robot = r.AddComponent<RobotProbe>();
    robot->mfLifeTIme = 30.0f;
    GameObject& leftMuzzle = Make("LeftMuzzle", &r);
    GameObject& rightMuzzle = Make("RightMuzzle", &r);
    // The order matters: gun number 1 belongs to the first entry and number 2 to the second, and a
    // breaking gun picks its muzzle by that number.
    robot->GunPointList = {&leftMuzzle, &rightMuzzle};
    // Breaking a gun destroys its muzzle object, so the references above may dangle later. Only
    // these handles can be asked whether it is still there.
    const engine::Handle<GameObject> leftMuzzleAlive(&leftMuzzle), rightMuzzleAlive(&rightMuzzle);
    GameObject& leftFx = Make("LeftDamage", &r);
    GameObject& rightFx = Make("RightDamage", &r);
    leftFx.SetActive(false);
    rightFx.SetActive(false);
    robot->leftSideEffect = &leftFx;
    robot->RightSideEffect = &rightFx;
    GameObject& boom = Pattern("Boom");

    AI_GunScripts* guns[2];
    GameObject* models[2];
    for (int i = 0; i < 2; ++i) {
        GameObject& g = Make(i == 0 ? "LeftGun" : "RightGun", &r);
        g.setTag("RobotGun");
        models[i] = &Make("Model", &g);
        guns[i] = g.AddComponent<AI_GunScripts>();
        guns[i]->mbRobot = true;
        guns[i]->GunNo = i + 1;
        guns[i]->_goGun = models[i];
        guns[i]->_goExlp = &boom;
    }
    StaticVariables::i_Assault_BulletDamage = 6;
    // The first frame lets the guns take their life from the robot: a third of 30 is 10 for each.
    Frames(1);
    EXPECT_FLOAT_EQ(guns[0]->LifeVal, 10.0f);
    EXPECT_FLOAT_EQ(guns[1]->LifeVal, 10.0f);
    EXPECT_FLOAT_EQ(robot->mfCurrrentLife, 30.0f);

    // This call still takes the bullet damage, 10 - 6 = 4, but reports nothing to the robot.
    guns[1]->ChopperBossGunDIstroying();  // the helicopter's call: a robot gun has no helicopter
    EXPECT_FLOAT_EQ(guns[1]->LifeVal, 4.0f);
    EXPECT_EQ(robot->hits, 0);
    // Both guns go back to full life so that the hits counted from here start from known values.
    guns[0]->LifeVal = 10.0f;
    guns[1]->LifeVal = 10.0f;

    // The first bullet leaves 4, which is not below 1, so the gun stays whole and both muzzles
    // remain.
    guns[1]->RedusingGunLife();
    EXPECT_EQ(robot->hits, 1) << "every bullet on a gun also counts against the robot";
    EXPECT_EQ(robot->GunPointList.size(), 2u);
    guns[1]->RedusingGunLife();  // 10 - 12 < 1: the right gun breaks
    EXPECT_EQ(robot->hits, 2);
    ASSERT_EQ(robot->GunPointList.size(), 1u);
    EXPECT_EQ(robot->GunPointList[0].Get(), leftMuzzleAlive.Get()) << "its own muzzle, by number";
    EXPECT_FALSE(rightMuzzleAlive);
    EXPECT_FALSE(models[1]->activeSelf());
    EXPECT_TRUE(rightFx.activeSelf());
    EXPECT_FALSE(leftFx.activeSelf());
    ASSERT_TRUE(guns[1]->goexplossion);
    // The explosion must appear at the damage effect of the same side, not at the gun itself.
    EXPECT_EQ(guns[1]->goexplossion->transform().position(), rightFx.transform().position());

    // A broken gun still passes the hit on to the robot, but must not remove a second muzzle from
    // the list.
    guns[1]->RedusingGunLife();  // the wreck: counts, but takes nothing more
    EXPECT_EQ(robot->hits, 3);
    EXPECT_EQ(robot->GunPointList.size(), 1u);

    // The left gun still has 10, so it takes two bullets as well: 4 after the first, -2 after the
    // second.
    guns[0]->RedusingGunLife();
    guns[0]->RedusingGunLife();
    EXPECT_TRUE(robot->GunPointList.empty()) << "the last gun takes the only muzzle left";
    EXPECT_FALSE(leftMuzzleAlive);
    EXPECT_TRUE(leftFx.activeSelf());

    // A helicopter gun ignores the robot's call.
    auto* stray = Make("Stray").AddComponent<AI_GunScripts>();
    // mbRobot is not set on this gun, so the robot's call must leave its life alone. The frame
    // below then makes it look for its helicopter, which it does not have.
    stray->LifeVal = 50.0f;
    stray->RedusingGunLife();
    EXPECT_FLOAT_EQ(stray->LifeVal, 50.0f);
    Frames(1);
    EXPECT_TRUE(TakeError("no testFlight above it"));
}

TEST_F(BulletTest, BossHelicopterGunsBreakAloneAndItFallsWithTheLast) {
    GameObject& h = Make("BossChopper");
    auto* flight = h.AddComponent<FlightProbe>();
    // Two guns share this life equally, so each starts with 20 and breaks on its second bullet of
    // 10.
    flight->mfLifeTIme = 40.0f;
    AI_GunScripts* guns[2];
    for (int i = 0; i < 2; ++i) {
        GameObject& g = Make("Gun" + std::to_string(i), &h);
        g.setTag("ChopperGun");
        guns[i] = g.AddComponent<AI_GunScripts>();
        guns[i]->_goExlp = &Pattern("Boom" + std::to_string(i));
        // The helicopter's list holds the gun objects themselves, unlike the robot's list of
        // separate muzzles.
        flight->GunPointList.emplace_back(&g);
    }
    StaticVariables::i_Assault_BulletDamage = 10;
    Frames(1);
    EXPECT_FLOAT_EQ(guns[0]->LifeVal, 20.0f);

    guns[0]->ChopperBossGunDIstroying();
    EXPECT_EQ(flight->hits, 0) << "an intact gun spares the helicopter's life";
    // The second bullet brings the gun to 0. It leaves the list and reports its one hit at once,
    // although the object itself stays for another half second.
    guns[0]->ChopperBossGunDIstroying();
    EXPECT_EQ(flight->hits, 1);
    EXPECT_EQ(flight->GunPointList.size(), 1u);
    EXPECT_EQ(flight->deaths, 0);
    guns[0]->ChopperBossGunDIstroying();  // already broken: nothing
    EXPECT_EQ(flight->hits, 1);
    // The handle is taken while the gun still exists. After the wait guns[0] points to a destroyed
    // component and must not be used.
    const engine::Handle<GameObject> first(&guns[0]->gameObject());
    // 30 frames make 0.6 s, just past the half-second delay.
    Frames(30);
    EXPECT_FALSE(first) << "the broken gun goes half a second later";

    // The first of these two bullets leaves the gun at 10. The second breaks it, empties the list
    // and triggers the single death call.
    guns[1]->ChopperBossGunDIstroying();
    guns[1]->ChopperBossGunDIstroying();
    EXPECT_TRUE(flight->GunPointList.empty());
    EXPECT_EQ(flight->deaths, 1) << "the last gun brings it down, whatever its own life";
}

TEST_F(BulletTest, TheLifeBarScalesWithItsDistanceFromTheCamera) {
    GameObject& cam = Make("Camera", nullptr, Vec3(0, 0, 0));
    cam.setTag("MainCamera");
    GameObject& holder = Make("LifeBar", nullptr, Vec3(0, 0, 30));
    holder.AddComponent<Ai_HealthBarScaling>();
    Frames(1);
    EXPECT_EQ(holder.transform().localScale(), Vec3(1.0f))
        << "the first frame only finds the camera";
    // The scale is the distance divided by 15, so 30 units give 2 and the 7.5 units set below give
    // 0.5. The bar shrinks as it comes nearer, which keeps its size on screen steady.
    Frames(1);
    EXPECT_NEAR(holder.transform().localScale().x, 2.0f, 1e-5f);
    holder.transform().setPosition(Vec3(0, 0, 7.5f));
    Frames(1);
    EXPECT_NEAR(holder.transform().localScale().z, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace enemytest
