// A sphere collider: a centre in the object's frame and a radius.
// Scaled by the largest axis of the object's scale, so it stays a sphere.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    HC_COMPONENT(SphereCollider, Collider)
public:
    // [Units: m, object frame]
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // [Units: m] [Limit: > 0]
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<physics_detail::ColliderShape> BuildShape(
        const Vec3& lossyScale) const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace engine
