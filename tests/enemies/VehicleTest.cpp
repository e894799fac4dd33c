// The road vehicles as the game ships them (the truck, jeep and jeep-with-gunner templates) on a
// floor with a navigation mesh: they wait their start delay, drive their routes stop by stop and
// park turned as the last stop; a jeep is destroyed once, whether by a rocket's blast or by its
// gunner's death, and the gunner only turns until the player is in range, then fires while he
// lives. In a train scene a jeep heads straight for the end of its route.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "EnemyCombatFixture.h"
#include "enemies/AI_JeepArmy.h"
#include "enemies/JeepMovement_Script.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/Templates.h"
#include "player/BlastTarget.h"

namespace enemytest {
namespace {

// Both messages go to the gunner object, not the jeep: the first costs him one bullet's damage per
// send, the second kills him outright whatever life he has left.
const engine::MessageId kBodyHit{"OnUpdateHealthCount"};
const engine::MessageId kDeath{"DeathAnimation"};

// Shared ground for the road vehicle tests. SetUp readies the templates, the floor and a factory;
// Spawn sends a vehicle through that factory; the counters then read the results off the scene's
// root objects. Tests tell time in frames of 0.02 s, so 50 frames make one second.
class VehicleTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        for (const char* name : {"Truck", "Jeep", "JeepWithGunner"}) {
            const engine::LoadResult r = engine::Templates::Load(name);
            ASSERT_TRUE(r.ok()) << name << ": " << r.FullText();
        }
        // Comes before any Spawn, since the vehicles drive on this navigation mesh.
        InstallFloor();
        Make("HUD").AddComponent<InGameUIManager>();
        tracker = Make("Stars").AddComponent<TrackerProbe>();
        factory = Make("Factory").AddComponent<AI_managerScripts>();
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        // The score is static and outlives a test, so it starts from zero here for the exact
        // totals compared later.
        StaticVariables::_iRewardsInLevel = 0;
    }

    // A route parent whose children are the stops, in order; the last faces `parkYaw`.
    GameObject& Route(const std::vector<Vec3>& stops, float parkYaw = 180.0f) {
        GameObject& route = Make("Route");
        for (size_t i = 0; i < stops.size(); ++i) {
            GameObject& stop = Make("Stop " + std::to_string(i + 1), &route, stops[i]);
            // Only the last stop takes parkYaw; with three stops and a parkYaw of 90 the yaws are
            // 180, 180 and 90. A vehicle that parked facing an earlier stop's way would therefore
            // show.
            const float yaw = i + 1 == stops.size() ? parkYaw : 180.0f;
            stop.transform().setRotation(engine::math::Euler(0.0f, yaw, 0.0f));
        }
        return route;
    }
    GameObject& Start(Vec3 at) {
        GameObject& s = Make("Start", nullptr, at);
        s.transform().setRotation(engine::math::Euler(0.0f, 180.0f, 0.0f));
        return s;
    }
    // Makes a vehicle through the factory call that belongs to its kind. Any kind other than
    // "Truck" and "Jeep" is made as the jeep with a gunner, the one call that takes the level.
    // Gives null when the factory makes nothing, so callers assert on the result first.
    JeepMovement_Script* Spawn(std::string_view kind, Vec3 from, const std::vector<Vec3>& stops,
                               float delay = 0.5f, int level = 1, float parkYaw = 180.0f) {
        const GameObject* tmpl = engine::Templates::Get(kind);
        GameObject* v = nullptr;
        if (kind == "Truck")
            v = factory->CreateTruck(tmpl, &Start(from), &Route(stops, parkYaw), delay);
        else if (kind == "Jeep")
            v = factory->CreateJeep(tmpl, &Start(from), &Route(stops, parkYaw), delay);
        else
            v = factory->CreateJeepMoveShoot(tmpl, &Start(from), &Route(stops, parkYaw), delay,
                                             level);
        return v ? v->GetComponent<JeepMovement_Script>() : nullptr;
    }
    // Counts by name among root objects and leaves out those already marked for destruction, so an
    // explosion on its way out is not taken for a second one.
    static int Explosions() {
        int n = 0;
        for (const GameObject* o : engine::World::Get().ActiveScene().RootObjects())
            if (o->name().find("VehicleExplosion") != std::string::npos && !o->IsDestroyPending())
                ++n;
        return n;
    }
    static int Bullets() {
        int n = 0;
        for (const GameObject* o : engine::World::Get().ActiveScene().RootObjects())
            if (o->name().find("AI_Bullet") != std::string::npos && !o->IsDestroyPending()) ++n;
        return n;
    }

    TrackerProbe* tracker = nullptr;
    AI_managerScripts* factory = nullptr;
};

struct Drive {
    const char* kind;
};
// GoogleTest finds this by argument lookup and prints the kind in a failure instead of the
// struct's raw bytes.
void PrintTo(const Drive& d, std::ostream* os) {
    *os << d.kind;
}

class VehicleRouteTest : public VehicleTest, public ::testing::WithParamInterface<Drive> {};

TEST_P(VehicleRouteTest, WaitsItsDelayDrivesEveryStopInOrderAndParksAsTheLastStopFaces) {
    const std::vector<Vec3> stops = {{6, 0, 8}, {-6, 0, 4}, {-4, 0, -8}};
    JeepMovement_Script* v = Spawn(GetParam().kind, {8, 0, 16}, stops, 1.0f, 1, 90.0f);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->agent) << "the template drives on the navigation mesh";
    EXPECT_EQ(v->gameObject().tag(), "vehicle");
    ASSERT_FALSE(v->Tyre.empty());
    GameObject& wheel = *v->Tyre.front().Get();
    // Taken while the vehicle still waits, so a later difference can come only from the drive.
    const engine::Quat wheelAtRest = wheel.transform().localRotation();

    Frames(40);  // 0.8 s: still waiting
    EXPECT_TRUE(v->mbAlive);
    EXPECT_FALSE(v->isMovementStarted);
    EXPECT_LT(glm::distance(v->transform().position(), Vec3(8, 0, 16)), 0.2f);

    // The huge distance and the time of -1 both mean "not yet": the first is lowered by any real
    // distance, the second is replaced once, at the first frame within 1.5 m of the stop.
    std::vector<float> nearest(stops.size(), 1e9f);
    std::vector<float> reachedAt(stops.size(), -1.0f);
    float t = 0.0f;
    for (; t < 30.0f; t += 0.02f) {
        Frames(1);
        for (size_t i = 0; i < stops.size(); ++i) {
            // Height is flattened away, because the stops lie at y = 0 and the vehicle's own
            // origin may not.
            const float d = glm::distance(v->transform().position() * Vec3(1, 0, 1), stops[i]);
            nearest[i] = std::min(nearest[i], d);
            if (d < 1.5f && reachedAt[i] < 0.0f) reachedAt[i] = t;
        }
        // Runs on for 6 s after the last stop is first reached, which gives the vehicle time to
        // brake and turn before the parked checks. If the stop is never reached, the loop ends at
        // 30 s.
        if (reachedAt.back() >= 0.0f && t > reachedAt.back() + 6.0f) break;
    }
    for (size_t i = 0; i < stops.size(); ++i)
        EXPECT_LT(nearest[i], 1.5f) << GetParam().kind << " passes stop " << i + 1;
    // A stop that was missed keeps -1 and could pass as the earlier of the two; the distance check
    // above is what catches that case.
    EXPECT_LT(reachedAt[0], reachedAt[1]);
    EXPECT_LT(reachedAt[1], reachedAt[2]);
    EXPECT_EQ(v->reachedPoint, 3);
    EXPECT_NE(wheel.transform().localRotation(), wheelAtRest) << "the wheels rolled";

    // Parked: turned as the last stop faces (+X), and the wheels stand still.
    EXPECT_GT(glm::dot(v->transform().forward(), Vec3(1, 0, 0)), 0.9f);
    const engine::Quat parkedWheel = wheel.transform().localRotation();
    const Vec3 parked = v->transform().position();
    Frames(50);
    EXPECT_LT(glm::distance(v->transform().position(), parked), 0.05f);
    // Compares the four quaternion components as plain numbers, a strict test of stillness: even
    // the same rotation with its signs flipped would count as a change.
    EXPECT_LT(
        glm::distance(
            glm::vec4(wheel.transform().localRotation().w, wheel.transform().localRotation().x,
                      wheel.transform().localRotation().y, wheel.transform().localRotation().z),
            glm::vec4(parkedWheel.w, parkedWheel.x, parkedWheel.y, parkedWheel.z)),
        1e-3f);
}

// The single stop lies about 36 m from the start, so after 2 s of driving there is still road
// left, both to stop on and to resume.
TEST_P(VehicleRouteTest, APauseHoldsItWhereItIs) {
    JeepMovement_Script* v = Spawn(GetParam().kind, {8, 0, 16}, {{-8, 0, -16}}, 0.0f);
    ASSERT_NE(v, nullptr);
    Frames(100);
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    Frames(60);  // it brakes to a halt
    const Vec3 held = v->transform().position();
    Frames(60);
    EXPECT_LT(glm::distance(v->transform().position(), held), 0.05f);
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    Frames(60);
    EXPECT_GT(glm::distance(v->transform().position(), held), 1.0f) << "and play sends it on";
}

// The kind doubles as the test's name suffix, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(RoadVehicles, VehicleRouteTest,
                         ::testing::Values(Drive{"Truck"}, Drive{"Jeep"}, Drive{"JeepWithGunner"}),
                         [](const ::testing::TestParamInfo<Drive>& p) { return p.param.kind; });

// How a jeep with a gunner is destroyed, and what each way pays.
struct Ending {
    // Chooses the branch in the test as well as naming the case; a name that is neither "Rocket"
    // nor "BodyHits" takes the sniper branch.
    const char* name;
    int kills;  // the star tracker's kills
    int score;  // points, the jeep's 150 included
};
void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.name;
}

class JeepEndingTest : public VehicleTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(JeepEndingTest, TheJeepExplodesOnceAndLeavesTheWave) {
    MakePlayer(Vec3(0, 0, -18));
    // Fixes the arithmetic of the body hits: 200 life at 10 a hit lasts exactly 20 hits.
    StaticVariables::i_Assault_BulletDamage = 10;
    JeepMovement_Script* v = Spawn("JeepWithGunner", {0, 0, 16}, {{0, 0, 12}}, 0.2f, 2);
    ASSERT_NE(v, nullptr);
    GameObject& jeep = v->gameObject();
    GameObject& gunnerObject = jeep.transform().GetChild(0)->gameObject();
    AI_JeepArmy* gunner = gunnerObject.GetComponent<AI_JeepArmy>();
    ASSERT_NE(gunner, nullptr) << "the gunner is the jeep's first child";
    EXPECT_FLOAT_EQ(gunner->mfLifeTIme, 200.0f) << "level 2";
    Frames(100);
    // A copy of the handles made before the blast, so the wheels can still be checked whatever
    // becomes of the jeep's own list.
    const std::vector<engine::Handle<GameObject>> wheels = v->Tyre;

    const std::string how = GetParam().name;
    if (how == "Rocket") {
        // The cast is to a reference, so a jeep that did not implement the interface would throw
        // here rather than yield null.
        dynamic_cast<IBlastTarget&>(*v).OnRocketBlast();
    } else if (how == "BodyHits") {
        for (int i = 0; i < 19; ++i) gunnerObject.SendMessage(kBodyHit);
        EXPECT_TRUE(v->mbAlive) << "19 hits of 10 leave the gunner 10";
        gunnerObject.SendMessage(kBodyHit);
    } else {
        gunnerObject.SendMessage(kDeath);  // a sniper's round, or any on his head
    }
    EXPECT_FALSE(v->mbAlive);
    Frames(1);
    EXPECT_EQ(Explosions(), 1);
    for (const auto& w : wheels) {
        ASSERT_TRUE(w);
        EXPECT_EQ(w->transform().parent(), nullptr) << "thrown off";
        EXPECT_FALSE(w->GetComponent<engine::Rigidbody>()->isKinematic());
    }
    EXPECT_FALSE(jeep.GetComponent<engine::NavMeshAgent>()) << "the wreck drives no more";
    auto* body = jeep.GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic()) << "the wreck drops where it stood";

    // Whatever comes after changes nothing: one explosion, one score, one count.
    dynamic_cast<IBlastTarget&>(*v).OnRocketBlast();
    v->DestroyingJeep();
    // The wreck may have lost its children, and the first one left need not be the gunner; hence
    // the count check and a message that needs no receiver.
    if (GameObject* g =
            jeep.transform().childCount() ? &jeep.transform().GetChild(0)->gameObject() : nullptr)
        g->SendMessage(kBodyHit, {}, engine::SendMessageOptions::DontRequireReceiver);
    Frames(1);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_EQ(tracker->kills, GetParam().kills);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, GetParam().score);
    // Stays at one after all the repeated blows, and also in the ending that gives the star
    // tracker no kill.
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Jeep"), 1);

    // The two waits add up to 2.2 s, just past the two seconds the wreck lasts; the wave must be
    // free of the jeep within the first 1.6 s.
    ASSERT_TRUE(RunUntil([&] { return factory->AI_CharactersList.empty(); }, 1.6f));
    // Made while the jeep still exists; the handle turns false once it is destroyed, after which
    // the plain reference must not be used.
    const engine::Handle<GameObject> wreck(&jeep);
    EXPECT_TRUE(RunUntil([&] { return !wreck; }, 0.6f))
        << "the wreck is gone two seconds after the blast";
    EXPECT_EQ(Explosions(), 0) << "and its explosion with it";
}

// Every ending pays the jeep's 150. Body hits add 50 * 2 for 250 in all, the 2 being equal to the
// level the test spawns with, while the sniper ending adds neither points nor a kill.
INSTANTIATE_TEST_SUITE_P(Jeep, JeepEndingTest,
                         ::testing::Values(Ending{"Rocket", 1, 150},
                                           Ending{"BodyHits", 1, 150 + 50 * 2},
                                           Ending{"SniperOrHead", 0, 150}),
                         [](const ::testing::TestParamInfo<Ending>& p) { return p.param.name; });

TEST_F(VehicleTest, TheGunnerTurnsUntilThePlayerComesInRangeThenFiresUntilHisJeepIsGone) {
    GameObject& player = MakePlayer(Vec3(0, 0, -90));
    JeepMovement_Script* v = Spawn("JeepWithGunner", {0, 0, 16}, {{0, 0, 14}}, 0.1f, 8);
    ASSERT_NE(v, nullptr);
    AI_JeepArmy* gunner =
        v->gameObject().transform().GetChild(0)->gameObject().GetComponent<AI_JeepArmy>();
    ASSERT_NE(gunner, nullptr);
    // The player later moves to z = -10, about 24 m from a jeep parked near z = 14, so a range
    // above 30 m is what makes that move count as coming into range.
    ASSERT_GT(gunner->PlayerShootingDistance, 30.0f);
    Frames(400);  // 8 s parked with the player out of range
    EXPECT_FALSE(gunner->mbAmSeeing);
    EXPECT_EQ(Bullets(), 0);
    EXPECT_EQ(damage->amounts.size(), 0u);
    // Aims at a point 1.2 m above the player's feet; 0.95 allows about 18 degrees off.
    const Vec3 toPlayer = glm::normalize(Vec3(0, 1.2f, -90) - gunner->transform().position());
    EXPECT_GT(glm::dot(gunner->transform().forward(), toPlayer), 0.95f)
        << "turned to him all along";

    player.transform().setPosition(Vec3(0, 0, -10));
    ASSERT_TRUE(RunUntil([&] { return gunner->mbAmSeeing; }, 0.5f));
    EXPECT_TRUE(RunUntil([&] { return !damage->amounts.empty(); }, 14.0f)) << "his rounds arrive";
    // Out of range again he keeps firing: once seen, always seen.
    player.transform().setPosition(Vec3(0, 0, -90));
    // Uses the gunner's running count of rounds, since the bullets in the scene also disappear and
    // could not show that he fired more.
    const int fired = gunner->miBulletNo;
    Frames(300);
    EXPECT_GT(gunner->miBulletNo, fired);

    dynamic_cast<IBlastTarget&>(*v).OnRocketBlast();
    // Shots in the first 5 frames after the blast are let pass. The whole wait is 95 frames, or
    // 1.9 s, so the gunner is read before the two seconds of the wreck are up.
    Frames(5);
    const int afterWreck = gunner->miBulletNo;
    Frames(90);
    EXPECT_EQ(gunner->miBulletNo, afterWreck) << "no rounds from a wreck";
}

TEST_F(VehicleTest, InATrainSceneAJeepHeadsStraightForTheEndOfItsRoute) {
    // The new scene must be in place before the jeep is spawned. What SetUp made went with the old
    // one, so the floor, HUD and factory are made again and the factory pointer is renewed; the
    // tracker is not, and must not be used here.
    engine::World::Get().ReplaceActiveScene(std::make_unique<engine::Scene>("TrainDesert"));
    InstallFloor();
    Make("HUD").AddComponent<InGameUIManager>();
    factory = Make("Factory").AddComponent<AI_managerScripts>();
    JeepMovement_Script* v = Spawn("Jeep", {0, 0, 16}, {{12, 0, 4}, {0, 0, -14}}, 0.0f);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isTrainScene);
    // The first stop is at x = 12 while start and end share x = 0, so any detour shows as a
    // growing x. It is sampled inside the condition, which runs throughout the drive.
    float widest = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            widest = std::max(widest, v->transform().position().x);
            return glm::distance(v->transform().position() * Vec3(1, 0, 1), Vec3(0, 0, -14)) < 1.5f;
        },
        12.0f));
    EXPECT_LT(widest, 2.0f) << "never turned off towards the first stop";
}

}  // namespace
}  // namespace enemytest
