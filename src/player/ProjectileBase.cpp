// The projectile's push and its burst.
#include "player/ProjectileBase.h"

#include <algorithm>
#include <unordered_set>

#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Log.h"
#include "player/PlayerBehaviour.h"

HC_DEFINE_COMPONENT(ProjectileBase) {
    t.field("force", &ProjectileBase::force);
    t.field("addForce", &ProjectileBase::addForce);
    t.field("damage", &ProjectileBase::damage);
    t.field("explosionForce", &ProjectileBase::explosionForce);
    t.field("explosionRadius", &ProjectileBase::explosionRadius);
    t.field("particle", &ProjectileBase::particle);
    t.field("trail", &ProjectileBase::trail);
}

// Damage falls with the inverse of distance: 70 deals 70 at 1 m, 7 at 10 m, and at most 700,
// reached at 0.1 m or closer.
float ProjectileBase::DamageAt(float amount, float distance) {
    return amount / std::max(distance, kMinBlastDistance);
}

void ProjectileBase::Start() {
    rb_ = gameObject().GetComponent<engine::Rigidbody>();
    if (!rb_)
        engine::LogError("ProjectileBase on '{}': no rigid body; it cannot fly",
                         gameObject().name());
    // The body must be looked up before this push, because Push silently does nothing without one.
    if (addForce == DoForce::AtStart) Push();
}

void ProjectileBase::FixedUpdate() {
    if (addForce == DoForce::InFixedUpdate) Push();
}

void ProjectileBase::Push() {
    if (engine::Rigidbody* body = rb_.Get())
        body->AddForce(transform().forward() * force, engine::ForceMode::Acceleration);
}

void ProjectileBase::OnCollisionEnter(const engine::Collision& /*collision*/) {
    // Several contacts can arrive in one step; the projectile bursts once.
    if (exploded_) return;
    // Raised before the blast calls into players and bodies, so a contact reported while they
    // react returns at once.
    exploded_ = true;
    const engine::Vec3 at = transform().position();
    if (explosionRadius > 0.0f) {
        // A body made of several colliders is pushed (and a player hurt) once.
        std::unordered_set<engine::Rigidbody*> seen;
        // Bodies, not colliders, are the unit here: colliders without a body and the projectile's
        // own body are skipped, and insert() reports false for a body already handled.
        for (engine::Collider* c : engine::Physics::OverlapSphere(at, explosionRadius)) {
            engine::Rigidbody* body = c ? c->attachedRigidbody() : nullptr;
            if (!body || body == rb_.Get() || !seen.insert(body).second) continue;
            if (PlayerBehaviour* player = body->gameObject().GetComponent<PlayerBehaviour>()) {
                // Distance runs to the player's transform, not to the collider that was touched,
                // so a player whose edge is in range may be farther away than the radius.
                const float d = glm::length(player->transform().position() - at);
                player->Damage(DamageAt(damage, d));
                // ragdollh is read after Damage, so a ragdoll that Damage itself switched on is
                // not toggled back. The push comes afterwards and acts on the body in its new
                // state.
                if (!player->ragdollh) player->ToggleRagdoll();
            }
            body->AddExplosionForce(explosionForce, at, explosionRadius);
        }
    } else {
        engine::LogError("ProjectileBase on '{}': explosion radius {} reaches nothing",
                         gameObject().name(), explosionRadius);
    }
    // Effect and removal happen even when the radius reached nothing, so a misconfigured
    // projectile still disappears on contact.
    if (const engine::GameObject* fx = particle.Get())
        engine::Instantiate(*fx, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Detached with its world pose kept, so that a trail parented to the projectile is not
    // destroyed together with it.
    if (engine::GameObject* t = trail.Get()) t->transform().SetParent(nullptr, true);
    engine::Destroy(&gameObject());
}
