// A box collider: a centre in the object's frame and a size along each axis.
// Scaled with the object; the cheapest shape for walls, crates and cover.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    HC_COMPONENT(BoxCollider, Collider)
public:
    // [Units: m, object frame]
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // [Units: m] [Limit: each > 0] Full edge lengths before the object's scale.
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& s);

protected:
    std::unique_ptr<physics_detail::ColliderShape> BuildShape(
        const Vec3& lossyScale) const override;

private:
    Vec3 center_{0.0f};
    Vec3 size_{1.0f};
};

}  // namespace engine
