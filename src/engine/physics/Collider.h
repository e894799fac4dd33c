// The base of every collision shape attached to a game object. A collider
// enters the physics world when it is enabled on an active object of a running scene.
#pragma once

#include <memory>

#include "engine/physics/Collision.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
class ColliderShape;
class PhysicsWorld;
struct ColliderEntry;
}  // namespace physics_detail

// A collider takes its tag and layer from its object; the layer decides which
// queries see it. On an object with a Rigidbody (or under one) a solid
// collider becomes part of that body; otherwise it stays where its transform
// puts it. A trigger never blocks anything: it reports what enters and leaves it.
class Collider : public Component {
    HC_COMPONENT(Collider, Component)
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool value);

    // The body this collider moves with: the nearest enabled Rigidbody on its
    // object or a parent, or null.
    Rigidbody* attachedRigidbody() const;
    // In the physics world: enabled, on an active object, in a running scene,
    // with a usable shape.
    bool inWorld() const;
    // [Units: m] The world-space bounding box as the physics world last saw it;
    // false (and nothing written) when the collider is not in the world.
    bool GetWorldBounds(Vec3& min, Vec3& max) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape for the object's current world scale; null when the parameters
    // give no usable shape (the collider then stays out of the world, logged).
    virtual std::unique_ptr<physics_detail::ColliderShape> BuildShape(
        const Vec3& lossyScale) const = 0;
    // Subclasses call this after a parameter changed, so queries and the next
    // step see the new shape at once.
    void ShapeChanged();

private:
    friend class physics_detail::PhysicsWorld;
    bool isTrigger_ = false;
    std::unique_ptr<physics_detail::ColliderEntry> entry_;
};

}  // namespace engine
