// A generic explosive projectile fired by a weapon in projectile mode: pushed forward by its
// body, it bursts on its first contact, hurting the player by distance and throwing every
// body around.
#pragma once

#include <cstdint>

#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

enum class DoForce : std::int32_t { AtStart = 0, InFixedUpdate = 1 };

class ProjectileBase : public engine::Component {
    HC_COMPONENT(ProjectileBase, engine::Component)
public:
    // Closer than this the blast counts as this near, so a burst on the player's own
    // position deals a large but finite amount. [Units: m]
    static constexpr float kMinBlastDistance = 0.1f;

    float force = 2000.0f;
    DoForce addForce = DoForce::AtStart;
    float damage = 70.0f;
    float explosionForce = 1000.0f;
    float explosionRadius = 30.0f;
    engine::Handle<engine::GameObject> particle;  // explosion template
    engine::Handle<engine::GameObject> trail;     // optional

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // What the player takes from a burst `distance` away.
    static float DamageAt(float damage, float distance);

private:
    void Push();
    engine::Handle<engine::Rigidbody> rb_;
    bool exploded_ = false;
};
