// A headless mission corner for enemy combat: a floor with a navigation mesh, a player with a
// body collider, probes standing in for the player's body, the friend, the HUD and the star
// tracker, and the soldier built the way its template builds it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "enemies/AI_BehaviuorScript.h"
#include "enemies/AI_bulletScript.h"
#include "enemies/AI_managerScripts.h"
#include "enemies/IKHandler.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "mission/InGameUIManager.h"
#include "mission/StarRewardsManager.h"
#include "player/ProtectPlayerNavmeshHandler.h"
#include "player/WeaponBase.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

namespace enemytest {

using engine::GameObject;
using engine::Vec3;

// What the player's body hears by "Damage".
class DamageProbe : public engine::Component {
    HC_COMPONENT(DamageProbe, engine::Component)
public:
    std::vector<float> amounts;
    void Damage(float amount) { amounts.push_back(amount); }
};

// The protected friend, hurt directly.
class FriendProbe : public ProtectPlayerNavmeshHandler {
    HC_COMPONENT(FriendProbe, ProtectPlayerNavmeshHandler)
public:
    std::vector<float> deducted;
    void DeductHealth(float value) { deducted.push_back(value); }
};

// The star tracker with the kill and head-shot counters the soldier reports.
class TrackerProbe : public StarRewardsManager {
    HC_COMPONENT(TrackerProbe, StarRewardsManager)
public:
    int kills = 0;
    int headShots = 0;
    void OnKillEnemy() { ++kills; }
    void OnHeadShot() { ++headShots; }
};

// Hears the mission seam as the managers would.
class SeamEar : public engine::Component, public MissionListener {
    HC_COMPONENT(SeamEar, engine::Component)
public:
    std::vector<MissionEventData> heard;
    void OnEnable() override { mission_events::Subscribe(this); }
    void OnDisable() override { mission_events::Unsubscribe(this); }
    bool OnMissionEvent(const MissionEventData& e) override {
        heard.push_back(e);
        return false;
    }
    int Count(MissionEvent event) const {
        return static_cast<int>(std::count_if(heard.begin(), heard.end(),
                                              [event](const auto& e) { return e.event == event; }));
    }
    float Sum(MissionEvent event) const {
        float sum = 0.0f;
        for (const MissionEventData& e : heard)
            if (e.event == event) sum += e.value;
        return sum;
    }
};

class CombatTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Random::InitState(5);
        UseShippedContent();
    }

    static GameObject& Make(std::string name, GameObject* parent = nullptr, Vec3 at = Vec3(0.0f)) {
        GameObject& go = engine::World::Get().ActiveScene().CreateObject(std::move(name), parent);
        go.transform().setPosition(at);
        return go;
    }
    static void Frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine::World::Get().RunFrame(dt);
    }
    // Runs frames until `done` holds, at most `seconds` of game time; true when it held.
    template <class F>
    static bool RunUntil(F done, float seconds, float dt = 0.02f) {
        for (float t = 0.0f; t < seconds; t += dt) {
            if (done()) return true;
            engine::World::Get().RunFrame(dt);
        }
        return done();
    }
    // A 40 x 40 m floor with its navigation mesh.
    void InstallFloor() {
        engine::NavMeshInput in;
        in.AddBox(Vec3(0.0f, -0.25f, 0.0f), Vec3(20.0f, 0.25f, 20.0f));
        engine::NavMeshSettings settings;
        engine::NavMeshBuildResult r = engine::NavMeshBuilder::Build(in, settings);
        ASSERT_TRUE(r) << r.error;
        engine::NavigationSystem::Get().SetNavMesh(
            std::shared_ptr<engine::NavMesh>(std::move(r.mesh)));
    }

    // The player: a root tagged "Player" with the "Damage" receiver, a body collider tagged
    // "Bone", and "PlayerLookAt" at chest height.
    GameObject& MakePlayer(Vec3 at) {
        GameObject& root = Make("Player", nullptr, at);
        root.setTag("Player");
        damage = root.AddComponent<DamageProbe>();
        GameObject& spine = Make("Spine", &root, at + Vec3(0, 1, 0));
        spine.setTag("Bone");
        spine.AddComponent<engine::BoxCollider>()->setSize(Vec3(0.6f, 2.0f, 0.6f));
        Make("PlayerLookAt", &root, at + Vec3(0, 1.2f, 0));
        return root;
    }

    // A pattern as the template library holds it: active itself, under an inactive holder so
    // it never runs, and its copies (roots of their own) come out active.
    static GameObject& Pattern(std::string name) {
        engine::Scene& keep = engine::World::Get().PersistentScene();
        GameObject* holder = keep.FindAny("Patterns");
        if (!holder) {
            holder = &keep.CreateObject("Patterns");
            holder->SetActive(false);
        }
        return keep.CreateObject(std::move(name), holder);
    }

    // The enemy bullet as its template has it: a light body without gravity, a small box.
    static GameObject& BulletPattern() {
        GameObject& b = Pattern("bullet_template");
        b.setLayer(12);
        auto* body = b.AddComponent<engine::Rigidbody>();
        body->setMass(0.01f);
        body->setUseGravity(false);
        b.AddComponent<engine::BoxCollider>()->setSize(Vec3(0.05f, 0.05f, 0.2f));
        auto* script = b.AddComponent<AI_bulletScript>();
        // Effects are plain markers here.
        script->obj_BloodEffect = &Pattern("Blood");
        script->obj_CoverHitEffect = &Pattern("Dust");
        return b;
    }

    // The cover soldier as its template builds it, with the shipped animator controller.
    GameObject& SoldierPattern() {
        GameObject& s = Pattern("AI_SoldierTemplate");
        s.setTag("AI");
        auto* agent = s.AddComponent<engine::NavMeshAgent>();
        agent->speed = 4.0f;
        agent->acceleration = 20.0f;
        auto* anim = s.AddComponent<engine::Animator>();
        anim->controller = "animators/soldier.json";
        s.AddComponent<IKHandler>();
        auto* soldier = s.AddComponent<AI_BehaviuorScript>();
        GameObject& muzzle = engine::World::Get().PersistentScene().CreateObject("Muzzle", &s);
        muzzle.transform().setLocalPosition(Vec3(0.2f, 1.4f, 0.8f));
        soldier->BulletPosition = &muzzle;
        soldier->obj_SoldierBullet = &BulletPattern();
        return s;
    }

    // A player's gun that resolves what a line from `from` to `to` strikes first, as the rifle
    // does with the barrel's line; the object struck, or null.
    GameObject* Shoot(Vec3 from, Vec3 to, eLEVEL_GUN_STATE kind = eLEVEL_GUN_STATE::Assault) {
        StaticVariables::mGunSelectedState = kind;
        if (!gun) gun = Make("Rifle").AddComponent<WeaponBase>();
        engine::Physics::SyncTransforms();
        engine::RaycastHit hit;
        // The rifle's own mask, without the enemies' rounds in flight: a test that aims at a
        // part must not depend on a bullet crossing the line at that moment.
        constexpr int32_t mask = WeaponBase::kShotMask & ~(1 << 12);
        if (!engine::Physics::Raycast(from, glm::normalize(to - from), 200.0f, mask, hit))
            return nullptr;
        gun->HandleHit(hit);
        return hit.gameObject;
    }

    // Copies a pattern the way the game copies templates.
    static GameObject* Copy(GameObject& pattern, Vec3 at) {
        return engine::Instantiate(pattern, at, engine::Quat(1, 0, 0, 0));
    }

    DamageProbe* damage = nullptr;
    WeaponBase* gun = nullptr;
};

}  // namespace enemytest
