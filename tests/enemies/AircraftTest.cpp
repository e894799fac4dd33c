// The helicopter with its door gunner, the boss helicopter with its guns and the drone, each
// from its creation by the factory to the frame it leaves its wave, in small headless scenes:
// the flights along their curves, the door, the hover, the firing, the hits the player's real
// hit protocol sends, and the falls.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "EnemyCombatFixture.h"
#include "enemies/AI_ChopperScripts.h"
#include "enemies/AI_GunScripts.h"
#include "enemies/ChopperScript.h"
#include "enemies/DroneScript.h"
#include "enemies/testFlight.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"
#include "player/WeaponBase.h"
#include "state/MissionEvents.h"

namespace enemytest {


// Brings a helicopter down after the frame's routines and takes it away at the frame's end.
class Executioner : public engine::Component {
    HC_COMPONENT(Executioner, engine::Component)
public:
    // A handle, so LateUpdate finds nothing to act on if the helicopter has already gone by
    // itself.
    engine::Handle<ChopperScript> target;
    // Both calls happen inside one LateUpdate, so no frame passes between the fatal trigger and
    // the destruction. Clearing the handle afterwards makes this a single strike: later frames
    // find it empty and do nothing.
    void LateUpdate() override {
        if (ChopperScript* c = target.Get()) {
            c->TriggerPress();
            engine::Destroy(&c->gameObject());
            target.Reset();
        }
    }
};
HC_DEFINE_COMPONENT(Executioner) {}

namespace {

using engine::Handle;
using engine::Quat;

// The fixture's bullet weighs 10 g: this push over one physics step sends it at 72 m/s.
constexpr float kPush = 36.0f;

// Turns (time, value) pairs into keys in the order given, leaving the last two fields of each key
// at zero. Callers list the times in ascending order.
engine::AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys) {
    engine::AnimationCurve c;
    for (const auto& [t, v] : keys) c.keys.push_back({t, v, 0.0f, 0.0f});
    return c;
}

class AircraftTest : public CombatTest {
protected:
    // The base fixture is set up first because the objects made here rely on its world.
    // StaticVariables outlives a single test, so the play state, the score and the damage are
    // written afresh each time; several tests leave a score behind or switch to Pause on the way.
    void SetUp() override {
        CombatTest::SetUp();
        MakePlayer(Vec3(0, 0, 0));
        Make("HUD").AddComponent<InGameUIManager>();
        tracker = Make("Stars").AddComponent<TrackerProbe>();
        factory = Make("Factory").AddComponent<AI_managerScripts>();
        ear = Make("Ear").AddComponent<SeamEar>();
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        StaticVariables::_iRewardsInLevel = 0;
        // Ten a round is the base of the round counts below: six for the gunner's 60, ten for a
        // boss gun's 100 and thirty for the drone's 300.
        StaticVariables::i_Assault_BulletDamage = 10;
    }


    // The object is created in the persistent scene under its parent, and the position is local,
    // so offsets in the patterns are measured from the parent and move with it.
    static GameObject& Child(GameObject& parent, std::string name, Vec3 local) {
        GameObject& go = engine::World::Get().PersistentScene().CreateObject(std::move(name), &parent);
        go.transform().setLocalPosition(local);
        return go;
    }
    // A child with a box collider and a tag. The size is the full edge length, not half of it,
    // which matters when working out which parts overlap or shield one another.
    static GameObject& Solid(GameObject& parent, std::string name, Vec3 local, Vec3 size,
                             std::string tag = "Untagged") {
        GameObject& go = Child(parent, std::move(name), local);
        go.setTag(tag);
        go.AddComponent<engine::BoxCollider>()->setSize(size);
        return go;
    }

    // The helicopter as its template builds it: the gunner first, in the right door opening
    // (the side that faces the player at the hover point of these tests); the hull, tail and
    // door around him; rotors; the fire of its fall.
    GameObject& HelicopterPattern() {
        // Measured across x, the hull covers -1.3 to 0.1, the gunner 0.4 to 1.0 and the door 1.06
        // to 1.14. The hull therefore leaves the gunner clear, while the closed door stands
        // directly in front of him. Moving any of these can change what the shots in the tests
        // strike.
        GameObject& h = Pattern("HelicopterTemplate");
        h.setLayer(9);
        h.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        // Must stay the first child created under the root: the hits in these tests are expected
        // to be charged to the root's first child, so adding another child before this one would
        // break the damage checks.
        GameObject& gunnerObj = Child(h, "Gunner", Vec3(0.7f, -0.3f, 0.2f));
        gunnerObj.setTag("ChoperSoldier");
        auto* capsule = gunnerObj.AddComponent<engine::CapsuleCollider>();
        // Centre 0.7 and height 1.4 put the capsule between 0 and 1.4 above the gunner's origin,
        // so the tests' chest shots at 0.8 land inside it.
        capsule->setCenter(Vec3(0, 0.7f, 0));
        capsule->setHeight(1.4f);
        capsule->setRadius(0.3f);
        gunnerObj.AddComponent<engine::Animator>()->controller = "animators/chopper_gunner.json";
        gunnerObj.AddComponent<IKHandler>();
        gunner = gunnerObj.AddComponent<AI_ChopperScripts>();
        gunner->_mAiLevelState = AI_LevelState::Medium;
        // The tests expect the same 60 on the spawned copy, which six assault rounds use up.
        gunner->mfCurrrentLife = 60.0f;
        gunner->pmfBulletSpeed = kPush;
        gunner->obj_Bullet = &BulletPattern();
        gunner->BulletPosition = &Child(gunnerObj, "Muzzle", Vec3(0.15f, 1.0f, 0.7f));
        GameObject& hull = Solid(h, "Hull", Vec3(-0.6f, 0, 0), Vec3(1.4f, 2.0f, 4.5f));
        GameObject& tail = Solid(h, "Tail", Vec3(0, 0.4f, -4.0f), Vec3(0.5f, 0.6f, 3.5f));
        // Closed, it spans z -0.75 to 1.15 and hides the gunner at z 0.2. After sliding 2 m it
        // spans 1.25 to 3.15, which opens the line of fire in both directions.
        GameObject& door = Solid(h, "Door", Vec3(1.1f, 0, 0.2f), Vec3(0.08f, 1.8f, 1.9f));
        auto* chopper = h.AddComponent<ChopperScript>();
        // Path time advances by dt times this value and runs from 0 to 1, so the flight takes
        // about two seconds.
        chopper->mfSpeedVal = 0.5f;
        chopper->Delay = 0.5f;
        chopper->MyPathCurve = {Curve({{0.0f, 0.0f}, {0.5f, 6.0f}, {1.0f, 0.0f}})};
        chopper->_goDoor = &door;
        chopper->_goBlade = &Child(h, "Rotor", Vec3(0, 1.2f, 0));
        chopper->_goBladeRev = &Child(tail, "Tail Rotor", Vec3(0.3f, 0, -1.6f));
        // The order counts: the tests aim at index 1 as the tail and expect the explosion to be
        // parented to that same piece.
        chopper->ChopperParts = {&hull, &tail};
        chopper->obj_Explosion = &Pattern("HeliBoom");
        GameObject& fire = Child(h, "Fire", Vec3(0, 0.5f, 0));
        auto* ps = fire.AddComponent<engine::ParticleSystem>();
        // Keeps the fire from starting by itself when the copy appears.
        ps->playOnAwake = false;
        chopper->mpart_onFire = ps;
        return h;
    }

    // The boss helicopter with `guns` guns below its nose and its route of `route` points.
    testFlight* SpawnBoss(int guns, std::vector<Vec3> route, float delay = 0.0f, int level = 4) {
        GameObject& h = Pattern("BossTemplate");
        h.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        GameObject& hull = Solid(h, "Hull", Vec3(0, 0, 0), Vec3(2.0f, 2.0f, 5.0f));
        auto* flight = h.AddComponent<testFlight>();
        flight->mfmoveSpeed = 1.0f;
        flight->mfDelay = 0.5f;
        flight->mfDelayForShoot = 0.02f;
        flight->pmfBulletSpeed = kPush;
        flight->obj_Bullet = &BulletPattern();
        flight->obj_Explosion = &Pattern("BossBoom");
        flight->obj_MuzzleFlash = &Pattern("BossFlash");
        // Guns sit 1 m apart from x -1.5 and are 0.4 wide, leaving 0.6 m between neighbours, so a
        // round aimed at one centre does not clip the next. Their tops, at y -1.0, just meet the
        // underside of the hull. The tag marks them as parts that take hits of their own.
        for (int i = 0; i < guns; ++i) {
            GameObject& g = Solid(h, "Gun " + std::to_string(i),
                                  Vec3(-1.5f + static_cast<float>(i), -1.2f, 2.0f), Vec3(0.4f),
                                  "ChopperGun");
            g.AddComponent<AI_GunScripts>()->_goExlp = &Pattern("GunBoom");
            flight->GunPoint.emplace_back(&g);
        }
        flight->Rotor1 = &Child(h, "Rotor", Vec3(0, 1.3f, 0));
        flight->Rotor2 = &Child(h, "Tail Rotor", Vec3(0.3f, 0.5f, -4.0f));
        flight->ChopperParts = {&hull};
        GameObject& routeParent = Make("Route");
        // The legs are created in flight order, since the route is handed over as a parent whose
        // children are the points.
        for (size_t i = 0; i < route.size(); ++i) Make("Leg " + std::to_string(i), &routeParent, route[i]);
        GameObject& start = Make("BossStart", nullptr, Vec3(0, 25, 80));
        // Here the factory takes the delay before the level, the reverse of the drone's call. Both
        // are numbers that convert silently, so swapped arguments would still compile.
        GameObject* made = factory->CreateAIHelicopterBoss(&h, &start, &routeParent, delay, level);
        return made ? made->GetComponent<testFlight>() : nullptr;
    }

    // The drone as its template builds it: a kinematic body tagged "Drone", two muzzles, two
    // rotor arms with bodies of their own.
    GameObject& DronePattern() {
        GameObject& d = Pattern("DroneTemplate");
        d.setTag("Drone");
        auto* body = d.AddComponent<engine::Rigidbody>();
        body->setIsKinematic(true);
        // The body reaches 0.4 to each side and the arms begin at 0.45, so the separate colliders
        // do not overlap while the drone is whole.
        d.AddComponent<engine::BoxCollider>()->setSize(Vec3(0.8f, 0.3f, 0.8f));
        auto* drone = d.AddComponent<DroneScript>();
        drone->DroneRB = body;
        drone->mfSpeedVal = 0.5f;
        drone->Delay = 0.5f;
        drone->mfDelayForShoot = 0.05f;
        drone->miShootingFreaquency = 2;
        drone->pmfBulletSpeed = kPush;
        // Curve 0 lifts the path by up to 3 and curve 1 swings it by up to 4 at half way. Both
        // return to zero at the ends, so the flight still begins and finishes on its two points.
        drone->MyPathCurve = {Curve({{0.0f, 0.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}}),
                              Curve({{0.0f, 0.0f}, {0.5f, -4.0f}, {1.0f, 0.0f}})};
        drone->obj_Bullet = &BulletPattern();
        drone->obj_Explosion = &Pattern("DroneBoom");
        // The muzzles are 0.5 m apart, the distance the pair of bullets is later checked against.
        drone->GunPoint = {&Child(d, "Muzzle L", Vec3(-0.25f, -0.1f, 0.5f)),
                           &Child(d, "Muzzle R", Vec3(0.25f, -0.1f, 0.5f))};
        for (int i = 0; i < 2; ++i) {
            GameObject& arm = Solid(d, "Arm " + std::to_string(i), Vec3(i ? 0.7f : -0.7f, 0, 0),
                                    Vec3(0.5f, 0.08f, 0.1f), "Drone");
            // Each arm has its own body, kinematic while the drone flies, so that it can be
            // released as a separate piece when the drone dies.
            arm.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
            drone->DroneParts.emplace_back(&arm);
        }
        GameObject& canvas = Child(d, "LifeBar", Vec3(0, 0.6f, 0));
        drone->LifeBar_Canvas = &canvas;
        drone->ImLifeBar = Child(canvas, "Fill", Vec3(0)).AddComponent<engine::ui::Image>();
        return d;
    }

    // Makes a new pattern and two new end points for each call. Returns null when the factory made
    // nothing or the copy has no DroneScript.
    DroneScript* SpawnDrone(Vec3 from, Vec3 to, int level, float delay) {
        GameObject* made =
            factory->CreateDroneAIFunction(&DronePattern(), &Make("DroneStart", nullptr, from),
                                           &Make("DroneEnd", nullptr, to), level, delay);
        return made ? made->GetComponent<DroneScript>() : nullptr;
    }

    // Compares the addresses behind the handles. A null argument would match a list entry whose
    // object is gone, so an expired handle passed through Get() does not ask about the object it
    // once named; tests that care check that the handle is still alive.
    bool Listed(const GameObject* o) const {
        return std::any_of(factory->AI_CharactersList.begin(), factory->AI_CharactersList.end(),
                           [o](const Handle<GameObject>& h) { return h.Get() == o; });
    }

    TrackerProbe* tracker = nullptr;
    AI_managerScripts* factory = nullptr;
    SeamEar* ear = nullptr;
    AI_ChopperScripts* gunner = nullptr;  // the pattern's; copies have their own
};

// ---- the helicopter --------------------------------------------------------------------------

class HelicopterTest : public AircraftTest {
protected:
    // Each call builds a new pattern and overwrites start and end, so those two describe the
    // latest helicopter alone.
    ChopperScript* Spawn() {
        GameObject& pattern = HelicopterPattern();
        start = &Make("HeliStart", nullptr, Vec3(-30, 20, 60));
        end = &Make("HeliEnd", nullptr, Vec3(14, 12, 30));
        GameObject* made = factory->CreateAIHelicopter(&pattern, start, end, 3.0f, 2);
        return made ? made->GetComponent<ChopperScript>() : nullptr;
    }
    GameObject* start = nullptr;
    GameObject* end = nullptr;
};

// Follows one helicopter through its stages in order, each wait starting where the last one ended:
// flight, pause, arrival, door, first bullet, hover. A change to the timing of an early stage
// shifts all the later ones.
TEST_F(HelicopterTest, FliesItsCurveToTheHoverPointOpensTheDoorAndOnlyThenTheGunnerFires) {
    ChopperScript* c = Spawn();
    ASSERT_NE(c, nullptr);
    AI_ChopperScripts* g = c->Gunner();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->mfLifeTIme, 60.0f) << "the medium class";
    EXPECT_EQ(g->miShootingFreaquency, 5);

    // Half way: on the straight line, pushed along z by the curve; nose towards the end.
    const float dt = 0.02f;
    ASSERT_TRUE(RunUntil([&] { return c->mfTime >= 0.5f; }, 3.0f, dt));
    // The position was set before path time was moved on for the frame, so one step is taken back.
    // With dt 0.02 and speed 0.5 the step is 0.01: when the wait stops at about 0.50, the
    // helicopter stands where 0.49 put it.
    const float t = c->mfTime - dt * c->mfSpeedVal;
    const Vec3 line = glm::mix(start->transform().position(), end->transform().position(), t);
    const Vec3 at = c->transform().position();
    EXPECT_NEAR(at.x, line.x, 1e-3f);
    EXPECT_NEAR(at.y, line.y, 1e-3f);
    EXPECT_NEAR(at.z, line.z + c->MyPathCurve[0].Evaluate(t), 1e-3f);
    // So close to the middle the curve is near its peak of 6. Without this check a curve that
    // returned zero would still satisfy the three position checks above.
    EXPECT_GT(at.z - line.z, 5.0f) << "the curve bends the flight";
    EXPECT_GT(glm::dot(c->transform().forward(), glm::normalize(end->transform().position() - at)),
              0.999f);

    // A pause holds it where it is.
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    const float held = c->mfTime;
    Frames(30, dt);
    // Exact equality is meant: a paused flight adds nothing at all, not even a small step.
    EXPECT_EQ(c->mfTime, held);
    EXPECT_EQ(c->transform().position(), at);
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;

    ASSERT_TRUE(RunUntil([&] { return c->MbReached; }, 3.0f, dt));
    // Arrival is declared within 2 m of the end, but the hover centre is the end point itself, so
    // the helicopter may still be a little way off its centre when hovering begins.
    EXPECT_LT(glm::distance(c->mvCurrentPos, end->transform().position()), 2.0f);
    EXPECT_EQ(c->mvTempos, end->transform().position());
    EXPECT_FALSE(c->mbshoot) << "the door is still sliding";
    // Stands in for the animation's firing events. With a frequency of 5, ten counted events would
    // have produced bullets, so the zero count shows the closed door stops them before the
    // counter.
    for (int i = 0; i < 10; ++i) g->ChopperShootPLAyer();
    EXPECT_EQ(g->miBulletNo, 0) << "no firing event counts while the door is closed";
    EXPECT_FALSE(g->NewBullet);
    GameObject& door = *c->_goDoor;
    Frames(16, dt);  // 0.32 s
    EXPECT_TRUE(c->mbshoot);
    EXPECT_NEAR(door.transform().localPosition().z, 0.2f + 2.0f, 1e-4f) << "slid open by 2 m";

    // The gunner's fire windows open and its animation's events bring a bullet on every fifth.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(g->NewBullet); }, 20.0f, dt))
        << "events seen " << g->miBulletNo;
    EXPECT_EQ(g->miBulletNo % 5, 0);
    // Keeps its own handle because the gunner's NewBullet may already point to a later bullet when
    // this one's disappearance is checked.
    const Handle<GameObject> bullet = g->NewBullet;
    // The push shows in the velocity after physics has stepped, so the bullet gets two frames
    // before its speed is read.
    Frames(2, dt);
    ASSERT_TRUE(bullet);
    const Vec3 v = bullet->GetComponent<engine::Rigidbody>()->velocity();
    const Vec3 toPlayer = glm::normalize(Vec3(0, 1.2f, 0) - bullet->transform().position());
    EXPECT_GT(glm::length(v), 40.0f);
    // A dot product of 0.97 allows roughly 14 degrees between the flight and the line to the
    // player's body, 1.2 m above the origin.
    EXPECT_GT(glm::dot(glm::normalize(v), toPlayer), 0.97f);
    EXPECT_TRUE(RunUntil([&] { return !bullet; }, 1.1f, dt)) << "gone a second after it left";

    // Hovering: drifts within a metre of the hover centre in x and y, banking up to 10 degrees.
    float furthest = 0.0f;
    // Six seconds of hovering. The limits are checked on every frame, since a brief overshoot
    // would not show in the final position.
    for (int i = 0; i < 300; ++i) {
        Frames(1, dt);
        const Vec3 p = c->transform().position();
        EXPECT_LE(std::abs(p.x - c->mvTempos.x), 1.0f + 1e-3f);
        EXPECT_LE(std::abs(p.y - c->mvTempos.y), 1.0f + 1e-3f);
        // The upper limits alone would also pass for a helicopter that stands still, so the
        // largest distance is kept to prove that it moves.
        furthest = std::max(furthest, glm::distance(p, c->mvTempos));
        // Euler angles may come back as 350 for a bank of -10; wrapping to the range around zero
        // makes the limit hold for both sides.
        EXPECT_LE(std::abs(engine::math::WrapAngle180(c->transform().eulerAngles().z)), 10.0f + 1e-2f);
    }
    EXPECT_GT(furthest, 0.05f) << "it drifts";
    EXPECT_TRUE(c->mbAlive);
    EXPECT_TRUE(Listed(&c->gameObject()));
}

TEST_F(HelicopterTest, GoesDownWhenItsGunnerDiesAndLeavesTheWaveAtOnce) {
    ChopperScript* c = Spawn();
    // Waits for the open door, because until then the door blocks the line from the player to the
    // gunner.
    ASSERT_TRUE(RunUntil([&] { return c->mbshoot; }, 4.0f));
    AI_ChopperScripts* g = c->Gunner();
    // Handles, not pointers, are kept so that the test can ask whether the objects still exist
    // after they are destroyed.
    const Handle<GameObject> heli(&c->gameObject());
    const Handle<GameObject> gunnerObj(&g->gameObject());
    const Vec3 eye(0, 1.6f, 0);

    // The body takes rounds without a scratch: only the gunner brings the helicopter down.
    GameObject* tail = c->ChopperParts[1].Get();
    // Twenty rounds would deal 200, more than three times the gunner's life, so any share of it
    // reaching him would show. Shoot returns the struck object, which proves the tail was hit and
    // not something in front of it.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(Shoot(eye, tail->transform().position()), tail);
    EXPECT_TRUE(c->mbAlive);
    EXPECT_FLOAT_EQ(g->mfCurrrentLife, 60.0f);

    // Measured along the gunner's own up axis, since he tilts with the banking helicopter. The
    // point stays valid for all six shots because no frame runs between them.
    const Vec3 chest = g->transform().position() + g->transform().up() * 0.8f;
    for (int i = 0; i < 5; ++i) ASSERT_EQ(Shoot(eye, chest), &g->gameObject());
    EXPECT_FLOAT_EQ(g->mfCurrrentLife, 10.0f) << "ten a round from the first child of the root";
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 5);
    EXPECT_TRUE(c->mbAlive);
    // The sixth round takes the last 10. The deaths of gunner and helicopter are both checked
    // before the next frame, so they must happen inside the hit itself.
    ASSERT_TRUE(Shoot(eye, chest));
    EXPECT_FALSE(g->IsAlive());
    EXPECT_FALSE(c->mbAlive) << "the gunner's death is the helicopter's";
    EXPECT_FALSE(c->mbshoot);
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Kill"), 1) << "the gunner died as a soldier does";
    EXPECT_EQ(tracker->kills, 0) << "a crew kill is not a star kill";

    // The blast comes in the next frame: the wreck flies apart, the explosion rides its second
    // piece, and the helicopter is off the wave list at once, scoring as it goes.
    Frames(1);
    ASSERT_TRUE(c->Explosion);
    EXPECT_EQ(c->Explosion->transform().parent(), &c->ChopperParts[1]->transform());
    for (const Handle<GameObject>& piece : c->ChopperParts) {
        auto* body = piece->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->isKinematic());
    }
    EXPECT_FALSE(Listed(heli.Get()));
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Chopper"), 1);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, ChopperScript::kScore);
    // The empty-wave event is looked for one frame after the helicopter has left the list.
    Frames(1);
    EXPECT_EQ(ear->Count(MissionEvent::WaveEmpty), 1) << "its leaving closes the wave";
    const float pieceY = c->ChopperParts[0]->transform().position().y;
    Frames(30);
    EXPECT_FALSE(gunnerObj) << "the gunner's body goes 0.2 s after his death";
    // The component pointer c is read and called again below, which is allowed only while its
    // object lives; this check guards that use.
    ASSERT_TRUE(heli);
    EXPECT_LT(c->ChopperParts[0]->transform().position().y, pieceY - 0.5f) << "the wreck falls";

    // Later rounds and blasts on the wreck count nothing more.
    c->DeathAnimation();
    c->OnRocketBlast();
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Chopper"), 1);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, ChopperScript::kScore);
    EXPECT_TRUE(RunUntil([&] { return !heli; }, 2.0f)) << "the object goes two seconds after the blast";
}

TEST_F(HelicopterTest, ASniperRoundOnTheGunnerOrARocketOnTheCrewBringsItDownAtOnce) {
    struct Case {
        const char* how;
        bool sniper;
    };
    // Both cases share one world and one set of saved counters, so the kill count is read anew for
    // each case and compared as a difference, while the helicopter count is checked once at the
    // end as 2.
    for (const Case& k : {Case{"sniper", true}, Case{"rocket", false}}) {
        SCOPED_TRACE(k.how);
        ChopperScript* c = Spawn();
        ASSERT_TRUE(RunUntil([&] { return c->mbshoot; }, 4.0f));
        AI_ChopperScripts* g = c->Gunner();
        const int kills = engine::Prefs::GetInt("Ach_Kill");
        if (k.sniper) {
            const Vec3 chest = g->transform().position() + Vec3(0, 0.8f, 0);
            ASSERT_TRUE(Shoot(Vec3(0, 1.6f, 0), chest, eLEVEL_GUN_STATE::Sniper));
        } else {
            // The rocket's blast sends "DeathAnimation" to the root of the crew's collider.
            g->transform().root().gameObject().SendMessage("DeathAnimation");
        }
        EXPECT_FALSE(c->mbAlive);
        EXPECT_FALSE(g->IsAlive()) << "the crew dies with its helicopter";
        EXPECT_EQ(engine::Prefs::GetInt("Ach_Kill"), kills + 1);
        const Handle<GameObject> heli(&c->gameObject());
        Frames(1);
        EXPECT_FALSE(Listed(heli.Get()));
        // Waits until the helicopter is gone before the next case, so its wreck cannot stand in
        // the way of the next shot.
        ASSERT_TRUE(RunUntil([&] { return !heli; }, 2.5f));
    }
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Chopper"), 2);
}

// The count and the score normally come with the blast in the frame after death. Here the object
// is removed before that frame, so they have to be settled on removal instead, and exactly once.
TEST_F(HelicopterTest, AHelicopterTakenAwayBeforeItsBlastStillCountsAndScores) {
    ChopperScript* c = Spawn();
    // Gives the helicopter one ordinary frame of life before it is brought down.
    Frames(1);
    // Brought down late in a frame and taken away at its end, before the next frame's blast.
    Make("Executioner").AddComponent<Executioner>()->target = c;
    Frames(3);
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Chopper"), 1);
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, ChopperScript::kScore);
    EXPECT_TRUE(factory->AI_CharactersList.empty());
}

// ---- the boss helicopter -------------------------------------------------------------------

class BossHelicopterTest : public AircraftTest {};

TEST_F(BossHelicopterTest, FliesItsLegsTurnsToThePlayerAndHoversFiringAllTheWhile) {
    testFlight* f = SpawnBoss(2, {Vec3(0, 20, 60), Vec3(10, 16, 40), Vec3(4, 14, 30)}, 0.5f);
    ASSERT_NE(f, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(f->mfCurrrentLife, 400.0f) << "level 4";
    EXPECT_NE(f->FiringRoutine(), 0u) << "it fires from its first frame";
    EXPECT_EQ(f->GunPointList.size(), 2u);

    // Each leg takes mfmoveSpeed seconds; the first goes to route point 0.
    ASSERT_TRUE(RunUntil([&] { return f->miNextpoint == 1; }, 2.0f));
    // The first leg is 20.6 m in one second, about 0.41 m for each frame of 0.02 s, so 0.6 leaves
    // room for a frame of difference at the moment the index changes.
    EXPECT_LT(glm::distance(f->transform().position(), Vec3(0, 20, 60)), 0.6f);
    ASSERT_TRUE(RunUntil([&] { return f->miNextpoint == 2; }, 1.2f));
    EXPECT_LT(glm::distance(f->transform().position(), Vec3(10, 16, 40)), 0.6f);
    Frames(1);
    EXPECT_FALSE(f->mbMove) << "the last leg is flown by its tween alone";

    // The final turn: when it faces the player within 2 degrees it hovers where it is.
    ASSERT_TRUE(RunUntil([&] { return f->miNextpoint == 0; }, 8.0f));
    const Vec3 centre = f->mvTempos;
    EXPECT_EQ(centre, f->transform().position());
    const Vec3 toPlayer = glm::normalize(Vec3(0, 1.2f, 0) - centre);
    // The limit is 2.1 degrees, a little over the 2 degrees at which the turn ends, to absorb
    // rounding.
    EXPECT_GT(glm::dot(f->transform().forward(), toPlayer), std::cos(2.1f * engine::math::kDeg2Rad));
    EXPECT_TRUE(f->IsCoroutineRunning("HoverRoutine"));
    int fired = 0;
    for (int i = 0; i < 250; ++i) {
        // A shot is recognised by its muzzle flash: the handle is taken before the frame and
        // compared after it. Two shots in the same frame count as one, so the total is a lower
        // bound.
        const Handle<GameObject> flash = f->BulletEXp;
        Frames(1);
        if (f->BulletEXp && f->BulletEXp.Get() != flash.Get()) ++fired;
        const Vec3 p = f->transform().position();
        EXPECT_LE(std::abs(p.x - centre.x), 2.0f + 1e-3f);
        EXPECT_LE(std::abs(p.y - centre.y), 2.0f + 1e-3f);
    }
    EXPECT_GT(fired, 5) << "two routines fire while it hovers";
    EXPECT_EQ(f->miGunNo, 0) << "with two guns only the first fires";
    EXPECT_EQ(damage->amounts.empty(), false) << "its bullets reach the player";
}

TEST_F(BossHelicopterTest, WithAnOddNumberOfGunsItFiresFromTheFirstOrSecondAtRandom) {
    struct Case {
        int guns;
        std::set<int> used;
    };
    // With one gun there is no second to choose, and with two or four the first alone fires. Three
    // is the case where both indices 0 and 1 must turn up.
    for (const Case& k : {Case{1, {0}}, Case{2, {0}}, Case{3, {0, 1}}, Case{4, {0}}}) {
        SCOPED_TRACE(k.guns);
        // The 100 s delay far exceeds the 8 s the loop runs, so the boss stays at its start and
        // the firing is watched without any route flying in between.
        testFlight* f = SpawnBoss(k.guns, {Vec3(0, 18, 50)}, 100.0f);
        std::set<int> used;
        for (int i = 0; i < 400; ++i) {
            const Handle<GameObject> flash = f->BulletEXp;
            Frames(1);
            // The gun number is read in the same frame as the new flash, before a later shot can
            // change it.
            if (f->BulletEXp && f->BulletEXp.Get() != flash.Get()) used.insert(f->miGunNo);
        }
        EXPECT_EQ(used, k.used);
        engine::Destroy(&f->gameObject());
        // One frame lets the destroyed boss go before the next case spawns its own.
        Frames(1);
    }
}

TEST_F(BossHelicopterTest, IsDestroyedOnlyWhenItsLastGunBreaksAFifthOfItsLifeEach) {
    testFlight* f = SpawnBoss(4, {Vec3(0, 18, 50), Vec3(4, 16, 40)});
    GameObject& bar = Make("BossBar", &f->gameObject());
    // The bar is attached to the spawned copy before its first frame, so it is in place from the
    // start of the fight.
    f->LifeBar_Canvas = &bar;
    f->ImLifeBar = Make("Fill", &bar).AddComponent<engine::ui::Image>();
    Frames(1);
    // The guns are collected up front because GunPointList shrinks as they break; indexing the
    // live list would skip to a different gun after each loss.
    std::vector<AI_GunScripts*> guns;
    for (const Handle<GameObject>& g : f->GunPointList) guns.push_back(g->GetComponent<AI_GunScripts>());
    ASSERT_EQ(guns.size(), 4u);
    EXPECT_FLOAT_EQ(guns[0]->LifeVal, 100.0f) << "400 shared by four";
    const Handle<GameObject> boss(&f->gameObject());

    // Its hull takes nothing; its guns take the player's rounds through the hit protocol.
    const Vec3 eye(0, 1.6f, 0);
    for (size_t k = 0; k < 3; ++k) {
        // Read again for each gun, since the boss moves on during the 30 frames between guns.
        // Within the ten shots no frame runs and the point holds.
        const Vec3 at = guns[k]->transform().position();
        for (int i = 0; i < 10; ++i) ASSERT_TRUE(Shoot(eye, at));
        // Must be asked before the frames below, after which the broken gun's object is gone and
        // its pointer no longer valid.
        EXPECT_TRUE(guns[k]->IsDestroyed());
        EXPECT_TRUE(f->mbAlive) << "guns left: " << f->GunPointList.size();
        // Each broken gun takes a fifth off the bar: 0.8, 0.6, then 0.4. The fourth leaves 0.2, so
        // the bar does not reach zero when the boss falls.
        EXPECT_NEAR(f->ImLifeBar->fillAmount, 1.0f - 0.2f * static_cast<float>(k + 1), 1e-4f);
        Frames(30);  // the broken gun goes half a second later
    }
    EXPECT_EQ(f->GunPointList.size(), 1u);
    EXPECT_TRUE(Listed(boss.Get()));
    const Vec3 last = guns[3]->transform().position();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(Shoot(eye, last));
    EXPECT_FALSE(f->mbAlive);
    EXPECT_NEAR(f->ImLifeBar->fillAmount, 0.2f, 1e-4f) << "four guns: it falls with its bar at a fifth";
    ASSERT_TRUE(f->Explosion);
    EXPECT_EQ(f->Explosion->transform().parent(), &f->transform());
    EXPECT_FALSE(bar.activeSelf());

    // It leaves the wave two seconds later, with its score, and is gone after three.
    Frames(10);
    // After 0.2 s the wreck has been released to physics, yet the boss must still hold its place
    // in the wave.
    EXPECT_FALSE(f->ChopperParts[0]->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_TRUE(Listed(boss.Get()));
    ASSERT_TRUE(RunUntil([&] { return !Listed(boss.Get()); }, 2.1f));
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, testFlight::kScore);
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Chopper"), 0) << "the boss counts for no helicopter";
    EXPECT_TRUE(RunUntil([&] { return !boss; }, 1.1f));
}

// The first firing routine starts with the boss and is stopped by a pause. Resuming does not start
// another on the route; firing comes back with the hover.
TEST_F(BossHelicopterTest, APauseDuringTheRouteStopsItsFireUntilItHovers) {
    testFlight* f = SpawnBoss(2, {Vec3(0, 20, 60), Vec3(10, 16, 40), Vec3(4, 14, 30)});
    Frames(5);
    ASSERT_NE(f->FiringRoutine(), 0u);
    ASSERT_TRUE(RunUntil([&] { return f->miNextpoint == 1; }, 2.0f));
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    Frames(3);
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    EXPECT_EQ(f->FiringRoutine(), 0u);
    const std::int32_t ticks = f->bulletNO;
    // These 0.2 s are well inside the one-second leg, so the boss is still flying when the counter
    // is compared.
    Frames(10);
    EXPECT_EQ(f->bulletNO, ticks) << "no routine runs while it flies its legs";
    ASSERT_TRUE(RunUntil([&] { return f->miNextpoint == 0; }, 8.0f));
    Frames(3);
    EXPECT_GT(f->bulletNO, ticks) << "hovering, it fires again";
}

// ---- the drone -----------------------------------------------------------------------------

class DroneTest : public AircraftTest {};

TEST_F(DroneTest, WaitsFliesItsCurvedPathHoversAndFiresPairsInWindows) {
    const Vec3 from(20, 10, 50), to(-4, 6, 18);
    DroneScript* d = SpawnDrone(from, to, 3, 0.5f);
    ASSERT_NE(d, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(d->mfCurrrentLife, 300.0f) << "level 3";
    // With the frame above, 21 frames of 0.02 s make 0.42 s, just short of the delay.
    Frames(20);  // 0.42 s of its 0.5 s delay
    EXPECT_FALSE(d->mb_StartMove);
    EXPECT_EQ(d->transform().position(), from) << "it waits at its create point";

    const float dt = 0.02f;
    ASSERT_TRUE(RunUntil([&] { return d->mfTime >= 0.5f; }, 3.0f, dt));
    // As with the helicopter, the position belongs to the path time one step earlier: 0.02 times
    // 0.5, or 0.01.
    const float t = d->mfTime - dt * d->mfSpeedVal;
    const Vec3 line = glm::mix(from, to, t);
    const float lift = d->MyPathCurve[0].Evaluate(t);
    const float side = d->MyPathCurve[1].Evaluate(t);
    const Vec3 at = d->transform().position();
    // Curve 1 is subtracted from x, so its low point of -4 pushes the drone towards positive x.
    // Curve 0 is added to both y and z.
    EXPECT_NEAR(at.x, line.x - side, 1e-3f);
    EXPECT_NEAR(at.y, line.y + lift, 1e-3f);
    EXPECT_NEAR(at.z, line.z + lift, 1e-3f);
    EXPECT_GT(at.x - line.x, 3.5f) << "curve 1 swings it out";
    EXPECT_GT(glm::dot(d->transform().forward(), glm::normalize(Vec3(0, 1.2f, 0) - at)), 0.999f)
        << "it watches the player";

    // Outside play it neither flies nor fires.
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    const float held = d->mfTime;
    Frames(20, dt);
    EXPECT_EQ(d->mfTime, held);
    StaticVariables::mPopUpState = ePOPUP_STATE::InGame;

    ASSERT_TRUE(RunUntil([&] { return d->MbReached; }, 4.0f, dt));
    EXPECT_EQ(d->mvTempos, to);
    EXPECT_FALSE(d->mbshoot) << "the first window opens after the first hover period";
    // Ten frames are 0.2 s, too short for the first window to open, so the tick count must stand
    // still.
    const std::int32_t ticks = d->miBulletNo;
    Frames(10, dt);
    EXPECT_EQ(d->miBulletNo, ticks) << "a closed window neither turns nor fires";
    ASSERT_TRUE(RunUntil([&] { return d->mbshoot; }, 1.0f, dt));
    // Waits on the second bullet so that both halves of the pair exist before their positions are
    // read.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(d->NewBullet2); }, 1.0f, dt));
    EXPECT_EQ(d->miBulletNo % 2, 0);
    const Vec3 l = d->NewBullet1->transform().position();
    const Vec3 r = d->NewBullet2->transform().position();
    // Measured in the frame the pair appears, when the bullets are still about as far apart as the
    // muzzles.
    EXPECT_NEAR(glm::distance(l, r), 0.5f, 0.05f) << "one bullet from each muzzle";
    EXPECT_EQ(d->NewBullet1->GetComponent<AI_bulletScript>()->iBulletHitVal, 5);

    // Windows alternate every 1 or 2 seconds while it drifts and banks: from where it arrived
    // (within 2 m) towards points within a metre of the centre in x and y.
    int flips = 0;
    bool window = d->mbshoot;
    // The loop lasts 8 s. If all windows took 2 s there would be four changes, and with 1 s
    // windows eight, which gives the two bounds below.
    for (int i = 0; i < 400; ++i) {
        Frames(1, dt);
        if (d->mbshoot != window) {
            ++flips;
            window = d->mbshoot;
        }
        const Vec3 p = d->transform().position();
        EXPECT_LE(std::abs(p.x - to.x), 2.0f);
        EXPECT_LE(std::abs(p.y - to.y), 2.0f);
    }
    EXPECT_GE(flips, 4);
    EXPECT_LE(flips, 8);
    EXPECT_FALSE(damage->amounts.empty()) << "its pairs reach the player";
}

TEST_F(DroneTest, ALevelThreeDroneTakesThirtyRoundsAndScoresTwoHundredSeventy) {
    // Start and end coincide, so the straight part of the path has no length and the test is about
    // hits alone.
    DroneScript* d = SpawnDrone(Vec3(6, 8, 30), Vec3(6, 8, 30), 3, 0.0f);
    Frames(2);
    const Vec3 eye(0, 1.6f, 0);
    for (int i = 0; i < 29; ++i) ASSERT_TRUE(Shoot(eye, d->transform().position()));
    EXPECT_TRUE(d->mbAlive);
    // 29 rounds take 290 of 300, so the bar shows 10 / 300, about 0.033, and the drone is still
    // alive. The thirtieth round brings it to zero.
    EXPECT_NEAR(d->ImLifeBar->fillAmount, 10.0f / 300.0f, 1e-5f);
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 29);
    ASSERT_TRUE(Shoot(eye, d->transform().position()));
    EXPECT_FALSE(d->mbAlive);
    // Level 3 gives 270 here and level 2 gives 180 in the next test, which is 90 for each level.
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 270);
    EXPECT_EQ(tracker->kills, 0) << "a drone is no kill for the stars";
    EXPECT_EQ(tracker->iBulletHitEnemyCount, 30);
}

TEST_F(DroneTest, DiesAtOnceFromABlastFallsApartAndLeavesItsWaveTwoSecondsLater) {
    DroneScript* d = SpawnDrone(Vec3(20, 10, 50), Vec3(0, 9, 20), 2, 0.0f);
    // Strikes it in mid flight, so that the later checks can tell a stopped flight from one that
    // had already arrived.
    ASSERT_TRUE(RunUntil([&] { return d->mfTime > 0.3f; }, 2.0f));
    const Handle<GameObject> drone(&d->gameObject());
    const float y = d->transform().position().y;
    // Calling through the interface proves that the drone answers a blast without the caller
    // knowing its type.
    IBlastTarget* target = d;  // what the rocket finds on the struck root
    target->OnRocketBlast();
    EXPECT_FALSE(d->mbAlive);
    EXPECT_FLOAT_EQ(d->mfLifeTIme, 0.0f);
    EXPECT_FALSE(d->LifeBar_Canvas->activeSelf());
    EXPECT_FALSE(d->DroneRB->isKinematic()) << "released, it falls";
    for (const Handle<GameObject>& piece : d->DroneParts)
        EXPECT_FALSE(piece->GetComponent<engine::Rigidbody>()->isKinematic());
    ASSERT_TRUE(d->Explosion);
    EXPECT_EQ(d->Explosion->transform().parent(), &d->transform());
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 180) << "scored at once";

    // A second death, a rocket after the fatal round, does nothing; bullets neither.
    d->DeathAnimation();
    // A hit after death must not run the scoring again, so the total stays at 180.
    d->OnUpdateHealthCount();
    EXPECT_EQ(StaticVariables::_iRewardsInLevel, 180);
    const float t = d->mfTime;
    Frames(25);  // 0.5 s
    EXPECT_EQ(d->mfTime, t) << "the flight stops where it was hit";
    EXPECT_LT(d->transform().position().y, y - 0.5f) << "falling";
    // Half a second after death the drone has scored but is not yet counted; the counter moves
    // with the blast at one second.
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Drone"), 0);
    // Together with the 25 frames above this makes 51, or 1.02 s after death, just past the blast.
    Frames(26);  // past 1 s: the blast
    EXPECT_EQ(engine::Prefs::GetInt("Ach_Drone"), 1);
    EXPECT_TRUE(Listed(drone.Get()));
    ASSERT_TRUE(RunUntil([&] { return !Listed(drone.Get()); }, 1.1f));
    // Proves that the missing list entry means the drone left the wave, not that its handle had
    // expired and was looked up as null.
    EXPECT_TRUE(drone) << "it leaves the wave a second before it goes";
    Frames(1);
    EXPECT_EQ(ear->Count(MissionEvent::WaveEmpty), 1);
    EXPECT_TRUE(RunUntil([&] { return !drone; }, 1.1f));
}

}  // namespace
}  // namespace enemytest
