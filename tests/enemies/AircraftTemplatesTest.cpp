// The shipped aircraft templates, loaded as the game loads them and flown against a player in
// a small headless scene: they wire together, their rounds clear their own hulls and reach the
// player, the player's rounds find only the colliders the hit protocol names, and they fall.
#include <gtest/gtest.h>

#include <string>

#include "EnemyCombatFixture.h"
#include "enemies/AI_ChopperScripts.h"
#include "enemies/AI_GunScripts.h"
#include "enemies/ChopperScript.h"
#include "enemies/DroneScript.h"
#include "enemies/testFlight.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Templates.h"

namespace enemytest {
namespace {

using engine::Handle;

class AircraftTemplatesTest : public CombatTest {
protected:
    // The player, HUD and factory stand before any aircraft is made, and the popup state is set to
    // in-game play.
    void SetUp() override {
        CombatTest::SetUp();
        MakePlayer(Vec3(0, 0, 0));
        Make("HUD").AddComponent<InGameUIManager>();
        factory = Make("Factory").AddComponent<AI_managerScripts>();
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        StaticVariables::iSelectedLevel(14);
        // The boss test counts on this value: at 10 a round, a gun with 75 life takes seven rounds
        // and falls to the eighth.
        StaticVariables::i_Assault_BulletDamage = 10;
    }
    // Uses EXPECT because a fatal assert cannot be used in a function that returns a value;
    // callers therefore assert that the pointer is not null before going on.
    const GameObject* Template(const char* name) {
        const engine::LoadResult r = engine::Templates::Load(name);
        EXPECT_TRUE(r.ok()) << name << ": " << r.FullText();
        return engine::Templates::Get(name);
    }
    // Every collider of the tree, with its tag.
    static std::vector<std::string> ColliderTags(const GameObject& root) {
        std::vector<std::string> tags;
        // Reads the tags from the colliders' own objects, since that is where a round that strikes
        // one finds its tag.
        for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true))
            tags.push_back(c->gameObject().tag());
        return tags;
    }
    AI_managerScripts* factory = nullptr;
};

TEST_F(AircraftTemplatesTest, TheHelicopterFliesInOpensItsDoorItsGunnerHitsThePlayerAndItFalls) {
    const GameObject* pattern = Template("AI_Helicopter");
    ASSERT_NE(pattern, nullptr);
    // From the player's left to his right, so its right-hand door faces him on arrival.
    GameObject& from = Make("From", nullptr, Vec3(-55, 22, 48));
    GameObject& to = Make("To", nullptr, Vec3(8, 14, 40));
    GameObject* made = factory->CreateAIHelicopter(pattern, &from, &to, 1.0f, 1);
    ASSERT_NE(made, nullptr);
    auto* c = made->GetComponent<ChopperScript>();
    ASSERT_NE(c, nullptr);
    AI_ChopperScripts* g = c->Gunner();
    ASSERT_NE(g, nullptr) << "the gunner is the first child";
    EXPECT_TRUE(g->script_animIkHandler);
    // Checks the wiring made by the template itself: the references below must point to something
    // in the spawned copy before it is flown.
    EXPECT_TRUE(g->gameObject().GetComponent<engine::Animator>()->hasController());
    EXPECT_EQ(c->ChopperParts.size(), 4u);
    for (const Handle<GameObject>& p : c->ChopperParts) EXPECT_TRUE(p);
    EXPECT_TRUE(c->_goDoor && c->mpart_onFire && c->_goBlade && c->_goBladeRev && c->obj_Explosion);
    EXPECT_FALSE(c->mpart_onFire->isPlaying()) << "the fire waits for the fall";
    // Only the gunner's tag may appear besides untagged hull parts, so a round on the hull cannot
    // pass for a hit on him.
    for (const std::string& tag : ColliderTags(*made))
        EXPECT_TRUE(tag == "Untagged" || tag == "ChoperSoldier") << tag;
    auto* rotor = c->_goBlade->GetComponent<engine::AudioSource>();
    ASSERT_NE(rotor, nullptr);
    EXPECT_TRUE(rotor->loop);
    EXPECT_EQ(rotor->clip->path(), "sounds/rotor.ogg");

    // Stops as soon as shooting is allowed and fails after 15 s, so a helicopter that never
    // arrives cannot hang the test.
    ASSERT_TRUE(RunUntil([&] { return c->mbshoot; }, 15.0f)) << "flown in, door open";
    const Vec3 side = c->transform().right();
    const Vec3 toPlayer = glm::normalize(Vec3(0, 1.2f, 0) - c->transform().position());
    // A dot product above 0.5 means the door side points within 60 degrees of the player, measured
    // to a point 1.2 above his feet.
    EXPECT_GT(glm::dot(side, toPlayer), 0.5f) << "the door side faces the player";
    // The gunner's rounds leave the door without touching the helicopter and reach the player.
    ASSERT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 30.0f))
        << "firing events seen " << g->miBulletNo;
    EXPECT_FLOAT_EQ(damage->amounts[0], 5.0f);

    // One sniper round on the gunner, through the open door, brings it down.
    const Vec3 chest = g->transform().position() + Vec3(0, 0.9f, 0);
    ASSERT_EQ(Shoot(Vec3(0, 1.6f, 0), chest, eLEVEL_GUN_STATE::Sniper), &g->gameObject());
    EXPECT_FALSE(c->mbAlive);
    // c and g dangle once the helicopter is destroyed; from then on only this handle may be asked.
    const Handle<GameObject> heli(made);
    Frames(2);
    EXPECT_TRUE(c->mpart_onFire->isPlaying());
    ASSERT_TRUE(c->Explosion);
    // The factory's list is empty while the wreck is still falling, so an aircraft stops counting
    // when it is shot down and not when its object goes.
    EXPECT_TRUE(factory->AI_CharactersList.empty());
    EXPECT_TRUE(RunUntil([&] { return !heli; }, 2.5f));
}

TEST_F(AircraftTemplatesTest, TheDroneHoversFiresPairsThatReachThePlayerAndABlastBringsItDown) {
    const GameObject* pattern = Template("AI_Drone");
    ASSERT_NE(pattern, nullptr);
    // Checks the template before anything is spawned: each of its colliders must carry the drone's
    // tag, whichever part a round strikes.
    for (const std::string& tag : ColliderTags(*pattern)) EXPECT_EQ(tag, "Drone");
    GameObject* made = factory->CreateDroneAIFunction(pattern, &Make("From", nullptr, Vec3(30, 12, 60)),
                                                      &Make("To", nullptr, Vec3(-5, 7, 22)), 2, 0.5f);
    ASSERT_NE(made, nullptr);
    auto* d = made->GetComponent<DroneScript>();
    ASSERT_NE(d, nullptr);
    // The reference must lead to the body of this copy, not to the one in the template it was made
    // from.
    EXPECT_EQ(d->DroneRB.Get(), made->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(d->DroneParts.size(), 4u);
    EXPECT_EQ(d->GunPoint.size(), 2u);
    Frames(1);
    // Matches the 2 handed to the factory above, read after one frame has run.
    EXPECT_EQ(d->txt_AILevel->text, "2");
    ASSERT_TRUE(RunUntil([&] { return d->MbReached; }, 15.0f));
    ASSERT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 20.0f)) << "ticks " << d->miBulletNo;

    const Handle<GameObject> drone(made);
    // Called through the interface, the way a blast can reach a target without knowing its class.
    IBlastTarget* target = d;
    target->OnRocketBlast();
    EXPECT_FALSE(d->mbAlive);
    EXPECT_TRUE(d->mpart_droneOnFire->isPlaying());
    ASSERT_TRUE(RunUntil([&] { return !drone; }, 3.1f));
    // The achievement count and the reward live outside the drone, so they can still be read after
    // it has gone; d cannot.
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Drone"), 1);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 180);
}

TEST_F(AircraftTemplatesTest, TheBossHelicopterLosesItsFourGunsToThePlayersRoundsAndFallsWithTheLast) {
    const GameObject* pattern = Template("AI_HelicopterBoss");
    ASSERT_NE(pattern, nullptr);
    // The flight path is passed as one parent object whose children A and B are the points on it.
    GameObject& route = Make("Route");
    Make("A", &route, Vec3(20, 22, 70));
    Make("B", &route, Vec3(6, 16, 38));
    GameObject* made =
        factory->CreateAIHelicopterBoss(pattern, &Make("From", nullptr, Vec3(40, 30, 110)), &route, 0.5f, 3);
    ASSERT_NE(made, nullptr);
    auto* f = made->GetComponent<testFlight>();
    ASSERT_NE(f, nullptr);
    Frames(1);
    ASSERT_EQ(f->GunPointList.size(), 4u);
    // The boss's 300 life is shared out evenly, so each of the four guns must hold 75.
    for (const Handle<GameObject>& gun : f->GunPointList) {
        EXPECT_EQ(gun->tag(), "ChopperGun");
        ASSERT_NE(gun->GetComponent<AI_GunScripts>(), nullptr);
        EXPECT_FLOAT_EQ(gun->GetComponent<AI_GunScripts>()->LifeVal, 75.0f) << "300 over four";
    }
    // Waits for the hover coroutine as well as the point index, since the index alone does not
    // show that the boss has stopped to hover.
    ASSERT_TRUE(RunUntil([&] { return f->miNextpoint == 0 && f->IsCoroutineRunning("HoverRoutine"); }, 20.0f));
    ASSERT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 10.0f)) << "its rounds clear its hull";

    const Handle<GameObject> boss(made);
    const Vec3 eye(0, 1.6f, 0);
    // Eight rounds a gun; a round aimed at one gun may find its neighbour first.
    int rounds = 0;
    // Four guns at eight rounds each need 32 rounds; the limit of 48 leaves some to spare and ends
    // the loop if the guns do not fall.
    while (!f->GunPointList.empty() && rounds < 48) {
        // The first gun and its position are looked up anew for each round, because the list
        // shrinks as guns fall and the boss may have moved during the frame in between.
        GameObject* gun = f->GunPointList.front().Get();
        GameObject* struck = Shoot(eye, gun->transform().position());
        ASSERT_NE(struck, nullptr);
        // Any other tag means the hull shields the gun from the player, which would make the boss
        // impossible to bring down from there.
        ASSERT_EQ(struck->tag(), "ChopperGun") << "struck " << struck->name();
        ++rounds;
        Frames(1);
    }
    EXPECT_TRUE(f->GunPointList.empty()) << rounds << " rounds";
    EXPECT_FALSE(f->mbAlive);
    ASSERT_TRUE(RunUntil([&] { return !boss; }, 3.1f));
    // Exactly one score for the whole boss: shooting off the four guns adds nothing of its own.
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, testFlight::kScore);
}

}  // namespace
}  // namespace enemytest
