// The pilot with the game's assault rig against the shipped boss templates: it shoots the
// robot's guns before its hull, and picks the escorted target out of its escorts however much
// nearer an escort stands.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "InputPump.h"
#include "autoplay/Fingers.h"
#include "autoplay/MissionPilot.h"
#include "enemies/AI_BodyguardScript.h"
#include "enemies/AI_GunScripts.h"
#include "enemies/AI_RobotScript.h"
#include "enemies/BossGuardScript.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UiSystem.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Runs the mission pilot as a world system, stepping it in each input pass, so a test only has to
// place enemies, run frames and read the pilot's target. The system registers itself on
// construction and unregisters on destruction, so it must be destroyed while the world can still
// be reached. The fixture supplies the rest: a floor, the assault rig at the origin, input and UI,
// and a state in which play is under way. Each test then changes the enemies' condition midway and
// checks that the target follows.
class BossPilotSystem : public engine::WorldSystem {
public:
    autoplay::Fingers fingers;
    autoplay::MissionPilot pilot;
    BossPilotSystem() { engine::World::Get().AddSystem(this); }
    ~BossPilotSystem() override { engine::World::Get().RemoveSystem(this); }
    engine::SystemOrder order() const override { return engine::SystemOrder::Autoplay; }
    void OnInput() override { pilot.Step(fingers); }
};

class BossPilotTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Input::Reset();
        // A fixed seed makes draws from the engine's generator repeat from run to run.
        engine::Random::InitState(5);
        UseShippedContent();
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Assault;
        pilot_ = std::make_unique<BossPilotSystem>();
        pump_ = std::make_unique<hc_test::InputPump>();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        ui_->SetViewport({1280, 720});
        GameObject& floor = engine::World::Get().ActiveScene().CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>()->setSize({200, 0.2f, 200});
        // The slab is 0.2 thick, so centring it at -0.1 puts its top at height zero, where the rig
        // and the enemies are placed.
        floor.transform().setPosition({0, -0.1f, 0});
        const GameObject* rig = engine::Templates::Get("AssaultPlayer");
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a half-finished setup.
        ASSERT_NE(rig, nullptr);
        ASSERT_NE(engine::Instantiate(*rig, Vec3(0.0f), engine::Quat(1, 0, 0, 0)), nullptr);
        // The rig runs for 30 frames first; setting the states afterwards overrides whatever those
        // frames left in them.
        Seconds(0.5f);
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    }
    void TearDown() override {
        // The pilot goes first, so that it leaves the world's systems before the base fixture
        // tears down.
        pilot_.reset();
        GameFixture::TearDown();
        ui_.reset();
        pump_.reset();
        engine::Input::Reset();
    }
    static void Seconds(float s) {
        // Adding a half rounds to the nearest whole frame, so a product just under 30 still runs
        // 30 frames.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    // The default yaw of 180 turns an enemy back toward the rig. A missing template is reported
    // with EXPECT, since ASSERT cannot be used in a function that returns a value; callers check
    // for null themselves.
    static GameObject* Place(const char* tmpl, Vec3 at, float yaw = 180.0f) {
        const GameObject* t = engine::Templates::Get(tmpl);
        EXPECT_NE(t, nullptr) << tmpl;
        return t ? engine::Instantiate(*t, at, engine::math::Euler(0.0f, yaw, 0.0f)) : nullptr;
    }
    const GameObject* Target() const { return pilot_->pilot.target(); }

    std::unique_ptr<BossPilotSystem> pilot_;
    std::unique_ptr<hc_test::InputPump> pump_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
};

TEST_F(BossPilotTest, ShootsTheRobotsGunsBeforeItsHull) {
    // Turned away, so its hull stands nearer than its guns.
    GameObject* r = Place("AI_RobotBoss", {1.0f, 0.0f, 16.0f}, 0.0f);
    ASSERT_NE(r, nullptr);
    auto* robot = r->GetComponent<AI_RobotScript>();
    robot->mfLifeTIme = 600.0f;
    std::vector<std::string> picked;
    // The callback refers to a local vector, so the pilot must not step again once the test body
    // has returned. A decision without a name is recorded as an empty string.
    pilot_->pilot.onDecision = [&picked](const nlohmann::json& j) { picked.push_back(j.value("name", "")); };
    Seconds(2.0f);
    ASSERT_NE(Target(), nullptr);
    EXPECT_EQ(Target()->tag(), "RobotGun") << "a gun, not the hull it shields";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It runs before the guns are destroyed, so each decision so far must name a gun.
    for (const std::string& name : picked) EXPECT_EQ(name.rfind("Gun ", 0), 0u) << name << " while armed";
    // Both guns off: the hull is what is left to shoot.
    for (const char* name : {"Gun Left", "Gun Right"}) {
        // The guns are worn down directly, so the result does not depend on how well the pilot
        // shoots.
        auto* gun = r->transform().Find(name)->gameObject().GetComponent<AI_GunScripts>();
        while (!gun->IsDestroyed()) gun->RedusingGunLife();
    }
    ASSERT_FALSE(robot->Armed());
    Seconds(1.0f);
    EXPECT_EQ(Target(), r);
}

TEST_F(BossPilotTest, PicksTheTargetOutOfItsEscortsAndTheEscortsOnceTheyFire) {
    // The target stands about 24 units from the rig and the escort about 10, so a pilot that
    // simply took the nearest enemy would fail here.
    GameObject* target = Place("AI_EscortedTarget", {2.0f, 0.0f, 24.0f});
    GameObject* escort = Place("AI_Escort", {-1.0f, 0.0f, 10.0f});
    ASSERT_TRUE(target && escort);
    Seconds(2.0f);
    EXPECT_EQ(Target(), target) << "the escort stands much nearer, but killing it would set the target running";
    // The alert is raised by hand, so the escort's change of state is the only thing that can move
    // the pilot's choice.
    escort->GetComponent<AI_BodyguardScript>()->AlertFuction(true);
    Seconds(1.0f);
    EXPECT_EQ(Target(), escort) << "an escort that fires is fair game";
}

}  // namespace
