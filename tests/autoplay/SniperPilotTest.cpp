// The pilot behind the game's own scoped rifle (content/templates/SniperPlayer.json) on an empty
// floor, with stand-in targets: it takes a soldier whose head it can see over a nearer one behind
// a wall and leaves him for another in sight once he is hidden, and it takes what has no head
// (a helicopter's door gunner, a drone, whose arms are the drone's own) by the body.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "InputPump.h"
#include "autoplay/Fingers.h"
#include "autoplay/SniperPilot.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/World.h"
#include "engine/scene/Templates.h"
#include "engine/ui/UiSystem.h"
#include "player/WeaponBase.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Runs the pilot in the input phase, ahead of the pump, as the bot runs, and keeps what it
// decides.
class SniperPilotSystem : public engine::WorldSystem {
public:
    autoplay::Fingers fingers;
    autoplay::SniperPilot pilot;
    std::vector<nlohmann::json> decisions;
    SniperPilotSystem() { engine::World::Get().AddSystem(this); }
    ~SniperPilotSystem() override { engine::World::Get().RemoveSystem(this); }
    engine::SystemOrder order() const override { return engine::SystemOrder::Autoplay; }
    void OnInput() override {
        pilot.Step(fingers, [this](nlohmann::json d) { decisions.push_back(std::move(d)); });
    }
    // The names of the rounds' targets, in order.
    std::vector<std::string> Fired() const {
        std::vector<std::string> out;
        for (const auto& d : decisions)
            if (d.value("action", "") == "fire") out.push_back(d.value("name", ""));
        return out;
    }
    // The last "target" decision about `name`; empty when there was none.
    nlohmann::json LastTarget(const std::string& name) const {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& d : decisions)
            if (d.value("action", "") == "target" && d.value("name", "") == name) out = d;
        return out;
    }
};

class SniperPilotTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Input::Reset();
        engine::Random::InitState(5);
        UseShippedContent();
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
        pilot_ = std::make_unique<SniperPilotSystem>();
        pump_ = std::make_unique<hc_test::InputPump>();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        ui_->SetViewport({1280, 720});
        engine::Scene& scene = engine::World::Get().ActiveScene();
        GameObject& floor = scene.CreateObject("Floor");
        floor.AddComponent<engine::BoxCollider>()->setSize({200, 0.2f, 200});
        floor.transform().setPosition({0, -0.1f, 0});
        const engine::LoadResult loaded = engine::Templates::Load("SniperPlayer");
        ASSERT_TRUE(loaded.ok()) << loaded.message();
        const GameObject* rig = engine::Templates::Get("SniperPlayer");
        ASSERT_NE(rig, nullptr);
        player_ = engine::Instantiate(*rig, Vec3(0.0f), engine::Quat(1, 0, 0, 0));
        ASSERT_NE(player_, nullptr);
        rifle_ = player_->GetComponentInChildren<WeaponBase>();
        ASSERT_NE(rifle_, nullptr);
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
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    static GameObject& Create(const std::string& name, GameObject* parent = nullptr) {
        return engine::World::Get().ActiveScene().CreateObject(name, parent);
    }
    // A stand-in soldier standing at `at`: a body capsule tagged "AI", a head sphere "HeadShot".
    static GameObject& Soldier(const std::string& name, Vec3 at) {
        GameObject& s = Create(name);
        s.setTag("AI");
        s.transform().setPosition(at);
        auto* body = s.AddComponent<engine::CapsuleCollider>();
        body->setCenter({0, 0.76f, 0});
        body->setRadius(0.3f);
        body->setHeight(1.52f);
        GameObject& head = Create("Head", &s);
        head.setTag("HeadShot");
        head.transform().setLocalPosition({0, 1.64f, 0});
        head.AddComponent<engine::SphereCollider>()->setRadius(0.15f);
        return s;
    }
    static GameObject& Wall(const std::string& name, Vec3 at, Vec3 size) {
        GameObject& w = Create(name);
        w.AddComponent<engine::BoxCollider>()->setSize(size);
        w.transform().setPosition(at);
        return w;
    }

    std::unique_ptr<SniperPilotSystem> pilot_;
    std::unique_ptr<hc_test::InputPump> pump_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    GameObject* player_ = nullptr;
    WeaponBase* rifle_ = nullptr;
};

TEST_F(SniperPilotTest, TakesTheSoldierInSightAndLeavesHimForAnotherOnceHeIsHidden) {
    // Straight ahead, nearest to where the rifle points, but behind a wall.
    Soldier("Hidden", {0.0f, 0.0f, 24.0f});
    Wall("Wall", {0.0f, 1.5f, 20.0f}, {3.0f, 3.0f, 0.3f});
    GameObject& left = Soldier("Left", {-6.0f, 0.0f, 25.0f});
    GameObject& right = Soldier("Right", {9.0f, 0.0f, 25.0f});
    Seconds(4.0f);
    EXPECT_EQ(pilot_->pilot.target(), &left);
    EXPECT_TRUE(pilot_->LastTarget("Left").value("visible", false)) << pilot_->LastTarget("Left").dump();
    std::vector<std::string> fired = pilot_->Fired();
    ASSERT_FALSE(fired.empty()) << "a round for the soldier in sight";
    EXPECT_EQ(fired.front(), "Left");
    EXPECT_LT(rifle_->currentAmmo, rifle_->maxInClipBullets);

    // A crate rolled in front of him: the rifle leaves him for the other one in sight, not the
    // nearer one still behind his wall.
    Wall("Crate", {-6.0f * 22.0f / 25.0f, 2.0f, 22.0f}, {1.5f, 4.0f, 0.3f});
    pilot_->decisions.clear();
    Seconds(4.0f);
    EXPECT_EQ(pilot_->pilot.target(), &right);
    fired = pilot_->Fired();
    ASSERT_FALSE(fired.empty());
    for (const std::string& name : fired) EXPECT_EQ(name, "Right");
    EXPECT_TRUE(pilot_->LastTarget("Hidden").empty()) << "never swung onto the hidden one";
}

TEST_F(SniperPilotTest, TakesADoorGunnerAndADroneByTheBodyAndADronesArmsAreTheDrone) {
    // A helicopter (untagged hull) with its door gunner, who has no head collider of his own.
    GameObject& helicopter = Create("Helicopter");
    helicopter.transform().setPosition({2.0f, 6.0f, 30.0f});
    GameObject& gunner = Create("Gunner", &helicopter);
    gunner.setTag("ChoperSoldier");
    auto* capsule = gunner.AddComponent<engine::CapsuleCollider>();
    capsule->setCenter({0, 0.9f, 0});
    capsule->setRadius(0.35f);
    capsule->setHeight(1.8f);
    Seconds(4.0f);
    EXPECT_EQ(pilot_->pilot.target(), &gunner);
    EXPECT_EQ(pilot_->LastTarget("Gunner").value("aim", ""), "body") << pilot_->LastTarget("Gunner").dump();
    std::vector<std::string> fired = pilot_->Fired();
    ASSERT_FALSE(fired.empty()) << "a round for the gunner";
    EXPECT_EQ(fired.front(), "Gunner");

    // He falls; a drone comes in. Its arms carry the drone's tag and one of them is nearest the
    // reticle, but the target is the drone.
    gunner.SetActive(false);
    GameObject& drone = Create("Drone");
    drone.setTag("Drone");
    drone.transform().setPosition({-3.0f, 5.0f, 26.0f});
    drone.AddComponent<engine::BoxCollider>()->setSize({0.6f, 0.3f, 0.6f});
    for (int i = 0; i < 4; ++i) {
        GameObject& arm = Create("Arm " + std::to_string(i + 1), &drone);
        arm.setTag("Drone");
        arm.transform().setLocalPosition({i % 2 ? 0.5f : -0.5f, 0.0f, i < 2 ? 0.5f : -0.5f});
        arm.AddComponent<engine::BoxCollider>()->setSize({0.3f, 0.1f, 0.3f});
    }
    pilot_->decisions.clear();
    Seconds(4.0f);
    EXPECT_EQ(pilot_->pilot.target(), &drone);
    EXPECT_EQ(pilot_->LastTarget("Drone").value("aim", ""), "body");
    for (const auto& d : pilot_->decisions)
        if (d.value("action", "") == "target") {
            EXPECT_EQ(d.value("name", ""), "Drone") << d.dump();
        }
    fired = pilot_->Fired();
    ASSERT_FALSE(fired.empty()) << "a round for the drone";
    for (const std::string& name : fired) EXPECT_EQ(name, "Drone");
}

}  // namespace
