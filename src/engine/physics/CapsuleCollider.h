// A capsule collider for characters: centre, radius, total height and the
// axis it stands along (0 = X, 1 = Y, 2 = Z).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    HC_COMPONENT(CapsuleCollider, Collider)
public:
    // [Units: m, object frame]
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& c);
    // [Units: m] [Limit: > 0]
    float radius() const { return radius_; }
    void setRadius(float r);
    // [Units: m] End to end, caps included; a height under twice the radius gives a sphere.
    float height() const { return height_; }
    void setHeight(float h);
    // [Limit: 0 = X, 1 = Y, 2 = Z]
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    std::unique_ptr<physics_detail::ColliderShape> BuildShape(
        const Vec3& lossyScale) const override;

private:
    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
