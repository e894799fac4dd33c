// Box colliders: the size is checked here, so a box loaded from data with a
// broken size stays out of the world with one clear line instead of a NaN.
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/runtime/Log.h"

namespace engine {

HC_DEFINE_COMPONENT(BoxCollider) {
    t.field("center", &BoxCollider::center_);
    t.field("size", &BoxCollider::size_);
}

void BoxCollider::setCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::setSize(const Vec3& s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> BoxCollider::BuildShape(
    const Vec3& lossyScale) const {
    using namespace physics_detail;
    if (!IsFinite(center_) || !IsFinite(size_) || size_.x < 0 || size_.y < 0 || size_.z < 0) {
        LogError(
            "BoxCollider on '{}': size ({}, {}, {}) and centre must be finite and the size not "
            "negative; "
            "the collider stays out of the world",
            name(), size_.x, size_.y, size_.z);
        return nullptr;
    }
    const Vec3 half = size_ * lossyScale * 0.5f;
    // One flat axis is a wall or a floor plate; a box flat in every direction is nothing.
    if (half.x <= 0 && half.y <= 0 && half.z <= 0) {
        LogError("BoxCollider on '{}': the box has no size; the collider stays out of the world",
                 name());
        return nullptr;
    }
    return ColliderShape::Box(ToBt(center_ * lossyScale), ToBt(half));
}

}  // namespace engine
