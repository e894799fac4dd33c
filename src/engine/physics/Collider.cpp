// Collider membership in the physics world: a collider is in while it is
// enabled on an active object of a running scene, and rebuilt when its shape changes.
#include "engine/physics/Collider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

HC_DEFINE_COMPONENT(Collider) {
    t.field("isTrigger", &Collider::isTrigger_);
}

Collider::Collider() = default;

Collider::~Collider() {
    // Freed without being disabled first (process exit, a never-ended scene).
    if (entry_) PhysicsSystem::Get().world().RemoveCollider(*this, true);
}

void Collider::setIsTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    // Out and back in: a trigger and a solid are held differently, and what
    // the old one touched must begin again for the new one.
    if (entry_) {
        auto& w = PhysicsSystem::Get().world();
        w.RemoveCollider(*this);
        w.AddCollider(*this);
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return entry_ && entry_->attached ? entry_->attached->owner : nullptr;
}

bool Collider::inWorld() const {
    return entry_ && (entry_->object || entry_->body);
}

bool Collider::GetWorldBounds(Vec3& min, Vec3& max) const {
    if (!inWorld()) return false;
    btVector3 lo, hi;
    entry_->shape->shape().getAabb(physics_detail::PhysicsWorld::ShapeToWorld(*entry_), lo, hi);
    min = physics_detail::ToVec3(lo);
    max = physics_detail::ToVec3(hi);
    return true;
}

void Collider::OnEnable() {
    PhysicsSystem::EnsureInstalled();
    PhysicsSystem::Get().world().AddCollider(*this);
}

void Collider::OnDisable() {
    PhysicsSystem::Get().world().RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (entry_) PhysicsSystem::Get().world().RebuildCollider(*this);
}

}  // namespace engine
