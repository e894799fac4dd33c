// A simulated body: mass, gravity, velocity, forces and kinematic switching.
// Its shape is every solid collider on its object and on children without a body of their own.
#pragma once

#include <memory>

#include "engine/physics/PhysicsStatus.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

namespace engine {

namespace physics_detail {
class PhysicsWorld;
struct BodyEntry;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // [N] spread over the next step, scaled by 1/mass
    Acceleration,    // [m/s²] spread over the next step, whatever the mass
    Impulse,         // [N·s] at once, scaled by 1/mass
    VelocityChange,  // [m/s] at once, whatever the mass
};

// Axes the solver may not move or turn the body along (bits, combinable).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

enum class CollisionDetectionMode {
    Discrete,    // overlap tests at each step only
    Continuous,  // also sweeps the step's path, so fast small bodies cannot pass through walls
};

class Rigidbody : public Component {
    HC_COMPONENT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    // ---- settings (designer fields) ----
    // [Units: kg] [Limit: > 0]
    float mass() const { return mass_; }
    PhysicsStatus setMass(float kg);
    // [Limit: >= 0] Velocity lost per second: v is divided by (1 + drag·dt) every step.
    float drag() const { return drag_; }
    PhysicsStatus setDrag(float value);
    float angularDrag() const { return angularDrag_; }
    PhysicsStatus setAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool value);
    // A kinematic body follows its transform and pushes dynamic bodies; forces
    // do not move it. Switching either way stops the body.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints value);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetection_; }
    void setCollisionDetectionMode(CollisionDetectionMode mode) { collisionDetection_ = mode; }

    // ---- motion (while in the world) ----
    // [Units: m/s] Zero when not in the world.
    Vec3 velocity() const;
    PhysicsStatus setVelocity(const Vec3& v);
    // [Units: rad/s] around each world axis.
    Vec3 angularVelocity() const;
    PhysicsStatus setAngularVelocity(const Vec3& w);
    // [Units: m/s] The velocity of a world point moving with the body.
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;
    // [Units: m] The centre of mass in world space, and in the object's frame.
    Vec3 worldCenterOfMass() const;
    Vec3 centerOfMass() const;

    PhysicsStatus AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // The force acts at `worldPoint`, so it also turns the body.
    PhysicsStatus AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                                     ForceMode mode = ForceMode::Force);
    // [Units: N·m for Force, N·m·s for Impulse, rad/s² and rad/s for the others]
    PhysicsStatus AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A blast at `position`: pushes along the line from the blast to the centre
    // of mass with `force` × (1 − distance / radius), nothing beyond `radius`
    // (radius 0: full force at any distance). `upwardsModifier` lowers the blast
    // point by that many metres for the direction only, so bodies are thrown upwards.
    PhysicsStatus AddExplosionForce(float force, const Vec3& position, float radius,
                                    float upwardsModifier = 0.0f,
                                    ForceMode mode = ForceMode::Force);
    // Teleports the body (dynamic) or moves its target (kinematic) to a pose.
    PhysicsStatus MovePosition(const Vec3& position);
    PhysicsStatus MoveRotation(const Quat& rotation);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    bool inWorld() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetection_ = CollisionDetectionMode::Continuous;
    std::unique_ptr<physics_detail::BodyEntry> entry_;
};

}  // namespace engine
