// Sphere colliders; the radius follows the largest axis of the object's scale.
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"
#include "engine/runtime/Log.h"

namespace engine {

// Exposes the centre and radius as named fields and turns them into a physics shape. The setters
// store any value unchecked and report it through ShapeChanged; validation happens in BuildShape,
// which returns null when no sphere can be made.
HC_DEFINE_COMPONENT(SphereCollider) {
    t.field("center", &SphereCollider::center_);
    t.field("radius", &SphereCollider::radius_);
}

void SphereCollider::setCenter(const Vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<physics_detail::ColliderShape> SphereCollider::BuildShape(
    const Vec3& lossyScale) const {
    using namespace physics_detail;
    // Radius 0.5 under scale (1, 3, 2) gives 1.5. A scale of zero on all axes gives 0, which the
    // check below refuses.
    const float r = radius_ * std::max({lossyScale.x, lossyScale.y, lossyScale.z});
    if (!IsFinite(center_) || !std::isfinite(r) || !(r > 0)) {
        LogError(
            "SphereCollider on '{}': radius {} must be finite and above 0 (and the centre finite); "
            "the collider stays out of the world",
            name(), radius_);
        return nullptr;
    }
    return ColliderShape::Sphere(ToBt(center_ * lossyScale), r);
}

}  // namespace engine
