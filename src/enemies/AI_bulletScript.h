// The enemy bullet: a physics body pushed by its shooter that damages the first thing it
// meets (the player, the protected friend or the player's cover) and is then removed.
#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace engine {
struct Collision;
}

class AI_bulletScript : public engine::Component {
    HC_COMPONENT(AI_bulletScript, engine::Component)
public:
    // Damage to the cover and to the protected friend; shooters overwrite it as they fire.
    // Damage to the player does not use it (see BulletHitFunction).
    std::int32_t iBulletHitVal = 5;
    engine::Handle<engine::GameObject> obj_CoverHitEffect;  // template: dust off a wall
    engine::Handle<engine::GameObject> obj_BloodEffect;     // template: blood off a body
    engine::Handle<engine::GameObject> hitEffect;           // the last effect created
    // A bullet that never meets anything (fired into the sky, or past every collider after
    // brushing another bullet) is taken away after this long. [Units: s] [Limit: > 0]
    float mfMaxLifeTime = 5.0f;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Everything a first contact does, for the object whose collider was met.
    void OnHitObject(engine::GameObject& hit);
    // Damage to the player by the mission's kind: 1 in mission 1, 5 elsewhere, 25 in stealth.
    // `player` is the object that was hit (the player's root or one of its bones).
    void BulletHitFunction(engine::GameObject* player);
    // The amount one bullet takes from the player in the current mission.
    static int PlayerDamageForMission();

private:
    bool hit_ = false;  // a bullet hits at most once
    engine::Vec3 origin_{0.0f};  // where it was fired from, for the player's hit marker
};
