// The pilot with the game's own assault rig (content/templates/AssaultPlayer.json) on an empty
// floor, no turn limits, and stand-in soldiers: the camera must come round onto the target by
// drags alone (the thumb put back as it runs out of room), the fire button go down only once
// the crosshair is on it, and rounds leave the rifle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameFixture.h"
#include "InputPump.h"
#include "autoplay/AimMath.h"
#include "autoplay/Fingers.h"
#include "autoplay/MissionPilot.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "player/Controller.h"
#include "player/PlayerBehaviour.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace {

using engine::Vec3;

using hc_test::InputPump;

// Runs the pilot in the input phase, ahead of the pump, as the bot runs.
class PilotSystem : public engine::WorldSystem {
public:
    autoplay::Fingers fingers;
    autoplay::MissionPilot pilot;
    int aimFingersDown = 0;  // touches the aim finger made (a re-placed thumb counts again)
    PilotSystem() { engine::World::Get().AddSystem(this); }
    ~PilotSystem() override { engine::World::Get().RemoveSystem(this); }
    engine::SystemOrder order() const override { return engine::SystemOrder::Autoplay; }
    void OnInput() override {
        const bool wasDown = fingers.aimDown();
        pilot.Step(fingers);
        if (!wasDown && fingers.aimDown()) ++aimFingersDown;
    }
};

class PilotTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Input::Reset();
        engine::Random::InitState(5);
        UseShippedContent();
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Assault;
        pilot_ = std::make_unique<PilotSystem>();
        pump_ = std::make_unique<InputPump>();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        ui_->SetViewport({1280, 720});
        engine::Scene& scene = engine::World::Get().ActiveScene();
        engine::GameObject& floor = scene.CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>()->setSize({200, 0.2f, 200});
        floor.transform().setPosition({0, -0.1f, 0});
        const engine::GameObject* rig = engine::Templates::Get("AssaultPlayer");
        ASSERT_NE(rig, nullptr);
        player_ = engine::Instantiate(*rig, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(player_, nullptr);
        Seconds(0.5f);
        // In cover and in play, as taking cover leaves it.
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
        StaticVariables::mPopUpState = ePOPUP_STATE::InGame;
    }
    void TearDown() override {
        pilot_.reset();
        GameFixture::TearDown();
        ui_.reset();
        pump_.reset();
        engine::Input::Reset();
    }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    // A stand-in soldier: a body capsule tagged "AI" and a head sphere tagged "HeadShot".
    engine::GameObject& Soldier(const std::string& name, Vec3 at) {
        engine::Scene& scene = engine::World::Get().ActiveScene();
        engine::GameObject& s = scene.CreateObject(name);
        s.setTag("AI");
        s.transform().setPosition(at);
        auto* body = s.AddComponent<engine::CapsuleCollider>();
        body->setCenter({0, 0.76f, 0});
        body->setRadius(0.3f);
        body->setHeight(1.52f);
        engine::GameObject& head = scene.CreateObject("Head", &s);
        head.setTag("HeadShot");
        head.transform().setLocalPosition({0, 1.64f, 0});
        head.AddComponent<engine::SphereCollider>()->setRadius(0.15f);
        return s;
    }
    float AimErrorTo(const engine::GameObject& target) const {
        const PlayerBehaviour* pb = player_->GetComponent<PlayerBehaviour>();
        const engine::GameObject* cam = pb->cam.Get();
        const Vec3 eye = cam->transform().position();
        const Vec3 head = target.transform().Find("Head")->position();
        return autoplay::ErrorBetween(cam->transform().forward(), head - eye).total;
    }

    std::unique_ptr<PilotSystem> pilot_;
    std::unique_ptr<InputPump> pump_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    engine::GameObject* player_ = nullptr;
};

TEST_F(PilotTest, TurnsOntoATargetBehindAndShootsItInTheHead) {
    // 150 degrees to the right and a little above: the thumb must be put back several times.
    const float yaw = 150.0f * 3.14159265f / 180.0f;
    engine::GameObject& target = Soldier("Target", {12.0f * std::sin(yaw), 0.8f, 12.0f * std::cos(yaw)});
    WeaponBase* rifle = player_->GetComponentInChildren<WeaponBase>();
    ASSERT_NE(rifle, nullptr);
    const int before = rifle->currentAmmo;
    Seconds(0.2f);
    EXPECT_FALSE(pilot_->fingers.fireDown()) << "no trigger while the crosshair is far off";
    Seconds(3.0f);
    EXPECT_EQ(pilot_->pilot.target(), &target);
    EXPECT_TRUE(pilot_->pilot.aimingAtHead());
    EXPECT_LT(AimErrorTo(target), 0.5f) << "the camera came round onto the head";
    EXPECT_GE(pilot_->aimFingersDown, 2) << "the thumb ran out of room and was put back";
    EXPECT_TRUE(pilot_->fingers.fireDown());
    EXPECT_LT(rifle->currentAmmo, before) << "rounds left the rifle";
}

TEST_F(PilotTest, PicksTheNearestSoldierInSightAndLetsGoOutsidePlay) {
    engine::GameObject& far = Soldier("Far", {-3.0f, 0.0f, 30.0f});
    engine::GameObject& near = Soldier("Near", {4.0f, 0.0f, 15.0f});
    // A wall hides a nearer one.
    Soldier("Hidden", {0.0f, 0.0f, 8.0f});
    engine::GameObject& wall = engine::World::Get().ActiveScene().CreateObject("Wall");
    wall.AddComponent<engine::BoxCollider>()->setSize({3, 4, 0.3f});
    wall.transform().setPosition({0, 2, 6});
    Seconds(2.0f);
    EXPECT_EQ(pilot_->pilot.target(), &near);
    EXPECT_LT(AimErrorTo(near), 0.5f);
    (void)far;
    // A pop-up over the mission: both fingers come off at once.
    StaticVariables::mPopUpState = ePOPUP_STATE::Pause;
    Seconds(0.1f);
    EXPECT_FALSE(pilot_->fingers.aimDown());
    EXPECT_FALSE(pilot_->fingers.fireDown());
    EXPECT_FALSE(player_->GetComponent<Controller>()->mb_shootActive);
}

}  // namespace
