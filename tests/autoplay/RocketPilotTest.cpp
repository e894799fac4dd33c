// The pilot with the game's own rocket rig (content/templates/RPGPlayer.json) on an empty floor:
// it goes for a vehicle before a nearer soldier, leads it as it drives across, taps once per
// rocket and leaves the fire button alone while the launcher reloads. And the lead itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "InputPump.h"
#include "autoplay/Fingers.h"
#include "autoplay/MissionPilot.h"
#include "autoplay/RocketPilot.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/JeepMovement_Script.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace {

using engine::Vec3;

// A vehicle that drives itself along a straight line and only counts its destruction.
class CrossingVehicle : public JeepMovement_Script {
    HC_COMPONENT(CrossingVehicle, JeepMovement_Script)
public:
    // In metres per second along the world's axes.
    Vec3 velocity{0.0f};
    int destroyed = 0;
    // Replaces the jeep's own driving, as the base Update is not called. At 8 m/s and 60 frames a
    // second it moves about 0.13 m a frame, and it stops where it is once destroyed.
    void Update() override {
        if (mbAlive)
            transform().setPosition(transform().position() + velocity * engine::Time::deltaTime());
    }
    // Only the first call counts; a second hit on the wreck returns early, so destroyed stays at
    // 1.
    void DestroyingJeep() override {
        if (!mbAlive) return;
        mbAlive = false;
        ++destroyed;
    }
};
HC_DEFINE_COMPONENT(CrossingVehicle) {}

// Steps the pilot each frame and watches the fire finger from outside, so taps are counted from
// what the finger does and not from what the pilot reports.
class RocketPilotSystem : public engine::WorldSystem {
public:
    autoplay::Fingers fingers;
    autoplay::MissionPilot pilot;
    std::vector<nlohmann::json> decisions;
    int taps = 0, tapsWhileUnloaded = 0;
    // Set by the fixture once the rig exists. While it is null, a tap counts as made unloaded.
    const WeaponBase* launcher = nullptr;
    RocketPilotSystem() {
        engine::World::Get().AddSystem(this);
        // Keeps every decision in order, so a test can look up the first shot afterwards.
        pilot.onDecision = [this](nlohmann::json j) { decisions.push_back(std::move(j)); };
    }
    ~RocketPilotSystem() override { engine::World::Get().RemoveSystem(this); }
    engine::SystemOrder order() const override { return engine::SystemOrder::Autoplay; }
    void OnInput() override {
        // Finger and launcher are both read before Step, which may press the button. Read
        // afterwards, a new press could not be told from a held one.
        const bool was = fingers.fireDown();
        // Ready means a rocket in the launcher and no reload under way, by the weapon's own flag
        // as well as the shared one.
        const bool loaded = launcher && launcher->currentAmmo > 0 && !launcher->reloadProgress &&
                            !StaticVariables::sv_breloadingGun;
        pilot.Step(fingers);
        // Counts the change from up to down, so a button held over many frames is one tap.
        if (!was && fingers.fireDown()) {
            ++taps;
            if (!loaded) ++tapsWhileUnloaded;
        }
    }
};

class RocketPilotTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Input::Reset();
        // A fixed seed keeps the run repeatable.
        engine::Random::InitState(5);
        UseShippedContent();
        // Chosen before the rig is created, so that its scripts find the matching gun from their
        // first frame.
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::RPG;
        pilot_ = std::make_unique<RocketPilotSystem>();
        pump_ = std::make_unique<hc_test::InputPump>();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        ui_->SetViewport({1280, 720});
        engine::Scene& scene = engine::World::Get().ActiveScene();
        engine::GameObject& floor = scene.CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>()->setSize({300, 0.2f, 300});
        // The box is 0.2 thick and centred at -0.1, which puts its upper face at y = 0, where the
        // rig and the targets stand.
        floor.transform().setPosition({0, -0.1f, 0});
        const engine::GameObject* rig = engine::Templates::Get("RPGPlayer");
        ASSERT_NE(rig, nullptr);
        player_ = engine::Instantiate(*rig, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        // The pilot system was made before the rig, so it gets its launcher here.
        pilot_->launcher = player_->GetComponentInChildren<WeaponBase>();
        ASSERT_NE(pilot_->launcher, nullptr);
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
        Seconds(1.2f);  // the rig raises the launcher and lets the player act
        ASSERT_EQ(StaticVariables::enum_playerState, ePLAYER_STATE::Input_Ready);
    }
    // The pilot goes first, while the rig it reads from is still there.
    void TearDown() override {
        pilot_.reset();
        GameFixture::TearDown();
        ui_.reset();
        pump_.reset();
        engine::Input::Reset();
    }
    static void Seconds(float s) {
        // The added half rounds to the nearest frame. Without it, a product just under 1 for a
        // single frame would be cut to 0 and no time would pass.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    CrossingVehicle& Vehicle(Vec3 at, Vec3 velocity) {
        engine::GameObject& v = engine::World::Get().ActiveScene().CreateObject("Jeep");
        v.setTag("vehicle");
        v.transform().setPosition(at);
        // Kinematic, so physics does not push or drop it and Update alone decides where it is.
        v.AddComponent<engine::Rigidbody>()->setIsKinematic(true);
        v.AddComponent<engine::BoxCollider>()->setCenter({0, 0.8f, 0});
        // 1.6 high around a centre at 0.8, so the box reaches from the ground to 1.6 m.
        v.GetComponent<engine::BoxCollider>()->setSize({2, 1.6f, 4});
        auto* c = v.AddComponent<CrossingVehicle>();
        c->velocity = velocity;
        return *c;
    }
    AI_BehaviuorScript& Soldier(Vec3 at) {
        engine::GameObject& s = engine::World::Get().ActiveScene().CreateObject("Soldier");
        s.setTag("AI");
        s.transform().setPosition(at);
        auto* body = s.AddComponent<engine::CapsuleCollider>();
        // Half of the 1.8 m height, which puts the feet on the ground.
        body->setCenter({0, 0.9f, 0});
        body->setRadius(0.3f);
        body->setHeight(1.8f);
        return *s.AddComponent<AI_BehaviuorScript>();
    }

    std::unique_ptr<RocketPilotSystem> pilot_;
    std::unique_ptr<hc_test::InputPump> pump_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    engine::GameObject* player_ = nullptr;
};

TEST_F(RocketPilotTest, GoesForTheVehicleFirstLeadsItAndWaitsOutEachReload) {
    // About 16 m from the player, against some 49 m for the jeep, so choosing by distance alone
    // would take the soldier.
    AI_BehaviuorScript& soldier = Soldier({-3.0f, 0.0f, 16.0f});
    // 45 m out, driving across at 8 m/s: a rocket aimed at it would arrive 12 m behind it.
    CrossingVehicle& jeep = Vehicle({-20.0f, 0.0f, 45.0f}, {8.0f, 0.0f, 0.0f});
    // One frame for the new components to start before their alive flags are checked.
    Seconds(1.0f / 60.0f);
    ASSERT_TRUE(jeep.mbAlive);
    ASSERT_TRUE(soldier.mbalive);
    // Goes frame by frame to stop as soon as the jeep is hit. In the six seconds allowed it drives
    // from x = -20 to 28.
    for (float t = 0.0f; t < 6.0f && jeep.mbAlive; t += 1.0f / 60.0f) Seconds(1.0f / 60.0f);
    EXPECT_FALSE(jeep.mbAlive) << "a rocket met the jeep";
    EXPECT_EQ(jeep.destroyed, 1);
    // Stays null if no shot was logged, which the assertion after the loop catches.
    nlohmann::json firstFire;
    for (const auto& d : pilot_->decisions)
        if (d.value("action", "") == "fire") {
            firstFire = d;
            break;
        }
    ASSERT_FALSE(firstFire.is_null());
    EXPECT_EQ(firstFire.value("name", ""), "Jeep") << "the vehicle before the nearer soldier";
    // Eight metres is one second of the jeep's driving.
    EXPECT_GT(firstFire.value("lead", 0.0), 8.0) << "aimed well ahead of it";

    // Then the soldier, one rocket at a time.
    for (float t = 0.0f; t < 8.0f && soldier.mbalive; t += 1.0f / 60.0f) Seconds(1.0f / 60.0f);
    EXPECT_FALSE(soldier.mbalive);
    // At least one rocket for each of the two targets; misses may add more.
    EXPECT_GE(pilot_->taps, 2);
    EXPECT_EQ(pilot_->tapsWhileUnloaded, 0) << "never pressed while the launcher reloads";
}

TEST(LeadPoint, MeetsAMovingTargetWhereTheRocketGetsToIt) {
    const Vec3 muzzle(0.0f);
    // A target standing still needs no lead, so its own position comes back.
    EXPECT_EQ(autoplay::LeadPoint({0, 0, 40}, Vec3(0.0f), muzzle, 30.0f), Vec3(0, 0, 40));
    const Vec3 v(10, 0, 0);
    // The paths meet when (30t)² = 40² + (10t)², at t = 1.41 s, so the point lies near x = 14.1
    // and 42.4 m from the muzzle.
    const Vec3 p = autoplay::LeadPoint({0, 0, 40}, v, muzzle, 30.0f);
    const float rocket = glm::length(p - muzzle) / 30.0f;  // the rocket's time to the point
    const float target = p.x / 10.0f;                      // the target's
    // Leading by the flight time to the present position, 40 / 30 = 1.33 s, is not enough: the
    // rocket would need 1.41 s to reach that point, beyond the tolerance.
    EXPECT_NEAR(rocket, target, 0.01f);
    EXPECT_GT(p.x, 13.0f);
    // Running away faster than the rocket: never met, so fire at where it is.
    EXPECT_EQ(autoplay::LeadPoint({0, 0, 40}, {0, 0, 40}, muzzle, 30.0f), Vec3(0, 0, 40));
}

}  // namespace
