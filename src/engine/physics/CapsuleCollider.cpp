// Capsule colliders: the radius follows the larger of the two cross axes of
// the object's scale, the height the axis the capsule stands along.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/runtime/Log.h"

namespace engine {

// Setters store whatever they are given and call ShapeChanged; values are judged only in
// BuildShape, which returns either a shape or, after logging, nullptr. Fields loaded from data
// therefore meet the same checks as values set from code.
HC_DEFINE_COMPONENT(CapsuleCollider) {
    t.field("center", &CapsuleCollider::center_);
    t.field("radius", &CapsuleCollider::radius_);
    t.field("height", &CapsuleCollider::height_);
    t.field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::setCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> CapsuleCollider::BuildShape(
    const Vec3& lossyScale) const {
    using namespace physics_detail;
    // Must come before the lines below, which use the direction to index the scale.
    if (direction_ < 0 || direction_ > 2) {
        LogError(
            "CapsuleCollider on '{}': direction {} is not an axis (0 = X, 1 = Y, 2 = Z); the "
            "collider stays "
            "out of the world",
            name(), direction_);
        return nullptr;
    }
    const int a = direction_, u = (a + 1) % 3, v = (a + 2) % 3;
    const float r = radius_ * std::max(lossyScale[u], lossyScale[v]);
    const float h = height_ * lossyScale[a];
    // Tests the scaled values, so a zero scale can refuse a capsule whose own radius is fine. Zero
    // height passes.
    if (!IsFinite(center_) || !std::isfinite(r) || !std::isfinite(h) || !(r > 0) || h < 0) {
        LogError(
            "CapsuleCollider on '{}': radius {} must be above 0 and height {} not negative (all "
            "finite); "
            "the collider stays out of the world",
            name(), radius_, height_);
        return nullptr;
    }
    // Half the height minus one cap leaves half the straight part. Radius 0.5, height 2, direction
    // 1 and scale (2, 1, 1) give r = 1, h = 2 and 0: a sphere. The clamp keeps shorter heights
    // from going negative.
    return ColliderShape::Capsule(ToBt(center_ * lossyScale), r, std::max(0.0f, h * 0.5f - r), a);
}

}  // namespace engine
