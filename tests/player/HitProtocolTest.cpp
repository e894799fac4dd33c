// The hit protocol: the struck collider's tag picks the message, who receives it, the sound
// and the effect pool.
#include "RigTestSupport.h"

#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "state/StaticVariables.h"

namespace rigtest {
namespace {

using K = eLEVEL_GUN_STATE;
using S = eEffectSoundSource;

// The tag and the weapon kind go in, and the other columns are the outcome expected for that pair.
// Tags whose reply depends on the weapon need more than one row: "AI" asks for OnUpdateHealthCount
// from the assault rifle but DeathAnimation from the sniper.
struct Row {
    const char* tag;
    K kind;
    const char* message;  // "" for none
    HitTarget target;
    // Empty means that a hit is accepted yet names no sound, as in the Boss row; the comparison
    // then fails if any sound comes back.
    std::optional<S> sound;
    HitEffectSlot effect;
};

TEST(HitTable, EachTagResolvesToItsMessageReceiverSoundAndEffect) {
    const Row rows[] = {
        {"AI", K::Assault, "OnUpdateHealthCount", HitTarget::Root, S::Impact_Enemy,
         HitEffectSlot::Blood},
        {"AI", K::Sniper, "DeathAnimation", HitTarget::Root, S::Impact_Enemy, HitEffectSlot::Blood},
        {"HeadShot", K::Assault, "HeadShotFunction", HitTarget::Root, S::Impact_Enemy,
         HitEffectSlot::Blood},
        {"Cover", K::Assault, "", HitTarget::None, S::Impact_Cover, HitEffectSlot::Sparks},
        {"RobotGun", K::Assault, "RedusingGunLife", HitTarget::Struck, S::Impact_Metal,
         HitEffectSlot::Sparks},
        {"ChopperGun", K::Sniper, "ChopperBossGunDIstroying", HitTarget::Struck, S::Impact_Metal,
         HitEffectSlot::Sparks},
        {"JeepSoldier", K::Assault, "OnUpdateHealthCount", HitTarget::RootFirstChild,
         S::Impact_Enemy, HitEffectSlot::Blood},
        {"JeepSoldier", K::Sniper, "DeathAnimation", HitTarget::RootFirstChild, S::Impact_Enemy,
         HitEffectSlot::Blood},
        {"JeepAIHead", K::Assault, "HeadShotFunction", HitTarget::RootFirstChild, S::Impact_Enemy,
         HitEffectSlot::Blood},
        {"JeepAIHead", K::Stealth, "HeadShotFunction", HitTarget::RootFirstChild, S::Impact_Enemy,
         HitEffectSlot::Blood},
        {"ChoperSoldier", K::Assault, "OnUpdateHealthCount", HitTarget::RootFirstChild,
         S::Impact_Enemy, HitEffectSlot::Blood},
        {"MinigunBoss", K::Sniper, "OnUpdateHealthCount", HitTarget::Struck, S::Impact_Enemy,
         HitEffectSlot::Blood},
        {"Boss", K::Sniper, "DeathAnimation", HitTarget::Struck, std::nullopt,
         HitEffectSlot::Blood},
        {"Drone", K::Assault, "OnUpdateHealthCount", HitTarget::Root, S::Impact_Metal,
         HitEffectSlot::Sparks},
        {"RobotBody", K::Assault, "RobortLifeReduce", HitTarget::Struck, S::Impact_Metal,
         HitEffectSlot::Sparks},
        {"Civilians", K::Assault, "DeathAnimation", HitTarget::Root, S::Impact_Player,
         HitEffectSlot::Blood},
        {"vehicle", K::Assault, "", HitTarget::None, S::Impact_Cover, HitEffectSlot::Sparks},
        {"Untagged", K::Assault, "", HitTarget::None, S::Impact_Cover, HitEffectSlot::Sparks},
    };
    for (const Row& r : rows) {
        // The checks below do not stop at a failure, so the trace tells which tag and weapon a
        // failing line belongs to.
        SCOPED_TRACE(std::string(r.tag) + " / " + std::string(ToString(r.kind)));
        const HitOutcome out = WeaponBase::ResolveHit(r.tag, r.kind);
        // A row without a message, such as Cover, is still a real hit with sound and sparks. The
        // flag keeps that case apart from a hit that is dropped.
        EXPECT_FALSE(out.ignored);
        EXPECT_EQ(out.message, r.message);
        EXPECT_EQ(out.target, r.target);
        EXPECT_EQ(out.sound, r.sound);
        EXPECT_EQ(out.effect, r.effect);
    }
}

TEST(HitTable, ABossHitWithAnythingButTheSniperIsIgnoredEntirely) {
    // The sniper's hit on the same tag is a row of the table above, where it yields DeathAnimation
    // and blood.
    for (K kind : {K::Assault, K::Stealth}) {
        const HitOutcome out = WeaponBase::ResolveHit("Boss", kind);
        EXPECT_TRUE(out.ignored);
        EXPECT_TRUE(out.message.empty());
        // An accepted sniper hit on the Boss has no sound either, so this check alone would not
        // tell the two cases apart; the flag and the effect slot do.
        EXPECT_FALSE(out.sound.has_value());
        EXPECT_EQ(out.effect, HitEffectSlot::None);
    }
}

TEST(HitTable, TheChopperGunSoundFollowsItsEffect) {
    // The order flag has no column in the table. The two guns share receiver, sound and effect
    // there, so this order and the message name are what separate them.
    EXPECT_TRUE(WeaponBase::ResolveHit("ChopperGun", K::Assault).soundAfterEffect);
    EXPECT_FALSE(WeaponBase::ResolveHit("RobotGun", K::Assault).soundAfterEffect);
}

// Shots fired through the real input path at a soldier, a jeep and a destructible gun.
class HitProtocolTest : public RigTest {
protected:
    // The base set-up comes first because it resets the shared play state, which the player built
    // here then works with.
    void SetUp() override {
        RigTest::SetUp();
        BuildPlayer();
    }
    // Spends exactly one round: a frame to start the components, one frame with fire held, then
    // release. The rifle waits 0.1 s between rounds and the two closing frames last 0.02 s, so a
    // second shot has neither the time nor the button.
    void FireOneRound() {
        Frames(1);
        HoldFire(true);
        // Marks the firing pose as reached, so the shot does not wait for the rise from cover,
        // which would take more than the single frame given here.
        StaticVariables::sv_CoverToFireAnimComplete = true;
        Frames(1);
        HoldFire(false);
        Frames(2);
    }
    // An enemy: root with a probe, its first child (a probe too) and a struck part.
    struct Enemy {
        HitProbe* root;
        HitProbe* firstChild;
        HitProbe* struck;
    };
    // Builds root, body and part in one line of descent, but only the part has the tag and a
    // collider. The shot therefore strikes the part, and a message heard by the root or the body
    // shows that the weapon climbed the tree to find its receiver.
    Enemy MakeEnemy(const std::string& tag) {
        engine::Scene& scene = engine::World::Get().ActiveScene();
        engine::GameObject& root = scene.CreateObject("Enemy");
        // This is the only direct child of the root, which makes it the receiver for
        // HitTarget::RootFirstChild.
        engine::GameObject& body = scene.CreateObject("Body", &root);
        engine::GameObject& part = Target(tag, 10.0f, &body);
        // Probes on all three levels let a test check who stayed silent as well as who was told.
        return {root.AddComponent<HitProbe>(), body.AddComponent<HitProbe>(),
                part.AddComponent<HitProbe>()};
    }
    // Comparing against a list of one also catches a message sent twice or a second message beside
    // the expected one.
    static std::vector<std::string> One(const char* m) { return {m}; }
};

TEST_F(HitProtocolTest, ABodyHitTellsTheEnemyRootToTakeItsBulletDamage) {
    Enemy e = MakeEnemy("AI");
    HitEffectHandler& blood = Pool("BloodEffect", 3);
    HitEffectHandler& sparks = Pool("HitEffect", 3);
    FireOneRound();
    EXPECT_EQ(e.root->heard, One("OnUpdateHealthCount"));
    EXPECT_TRUE(e.firstChild->heard.empty());
    EXPECT_TRUE(e.struck->heard.empty());
    // One of the three pooled effects is in play after one round.
    EXPECT_EQ(blood.HitEffectOnPlay.size(), 1u);
    EXPECT_TRUE(sparks.HitEffectOnPlay.empty());
}

TEST_F(HitProtocolTest, AHeadShotAskesTheRootForTheHeadShotKill) {
    Enemy e = MakeEnemy("HeadShot");
    FireOneRound();
    EXPECT_EQ(e.root->heard, One("HeadShotFunction"));
}

TEST_F(HitProtocolTest, TheSniperKillsWithABodyHit) {
    StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
    // With the scope down, the first press would only raise it and fire nothing, so the test
    // starts with it up.
    StaticVariables::sv_bsniperScope = true;
    Enemy e = MakeEnemy("AI");
    FireOneRound();
    EXPECT_EQ(e.root->heard, One("DeathAnimation"));
}

TEST_F(HitProtocolTest, AJeepSoldierHitGoesToTheFirstChildOfTheJeep) {
    Enemy e = MakeEnemy("JeepSoldier");
    FireOneRound();
    EXPECT_EQ(e.firstChild->heard, One("OnUpdateHealthCount"));
    // The root must stay silent here, whereas for an "AI" hit it is the one that is told.
    EXPECT_TRUE(e.root->heard.empty());
}

// The damage stays on the part that was struck, so a gun can be shot off without its carrier
// hearing of the hit.
TEST_F(HitProtocolTest, ADestructibleGunIsHurtOnTheStruckObjectWithSparks) {
    Enemy e = MakeEnemy("RobotGun");
    HitEffectHandler& sparks = Pool("HitEffect", 3);
    FireOneRound();
    EXPECT_EQ(e.struck->heard, One("RedusingGunLife"));
    EXPECT_TRUE(e.root->heard.empty());
    EXPECT_EQ(sparks.HitEffectOnPlay.size(), 1u);
}

TEST_F(HitProtocolTest, AnAssaultHitOnTheBossDoesNothingAtAll) {
    Enemy e = MakeEnemy("Boss");
    HitEffectHandler& blood = Pool("BloodEffect", 3);
    FireOneRound();
    EXPECT_TRUE(e.struck->heard.empty());
    EXPECT_TRUE(blood.HitEffectOnPlay.empty());
    // The rifle starts with 35 rounds. Reaching 34 proves that the shot was fired, so the empty
    // lists above come from the hit being ignored and not from a trigger that did nothing.
    EXPECT_EQ(rifle_->currentAmmo, 34) << "the round is still spent";
}

TEST_F(HitProtocolTest, TheFirstColliderOnTheLineFromTheBarrelTakesTheHit) {
    // The soldier's box has its near face at z 9.5 and the cover's at 4.5, on the same line. The
    // farther one is created first, so picking the oldest collider would give the wrong answer.
    Enemy behind = MakeEnemy("AI");
    engine::GameObject& cover = Target("Cover", 5.0f);
    HitEffectHandler& sparks = Pool("HitEffect", 3);
    (void)cover;
    FireOneRound();
    EXPECT_TRUE(behind.root->heard.empty());
    // The spark shows that the round landed on the cover, so the soldier's silence is not due to a
    // plain miss.
    EXPECT_EQ(sparks.HitEffectOnPlay.size(), 1u);
}

TEST_F(HitProtocolTest, AMissingEffectPoolOnlyLosesTheEffect) {
    Enemy e = MakeEnemy("AI");  // no pools in the scene at all
    FireOneRound();
    EXPECT_EQ(e.root->heard, One("OnUpdateHealthCount"));
}

}  // namespace
}  // namespace rigtest
