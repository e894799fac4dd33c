// Rigid body settings and motion. Every value from outside is checked before
// it reaches Bullet: one NaN in a velocity spreads to every body it touches.
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine {

using namespace physics_detail;

// Members are bound directly, so loaded data bypasses the setters and their checks; `OnEnable`
// checks mass and both drags again for that reason. `entry_` is not listed, as it is runtime
// state.
HC_DEFINE_COMPONENT(Rigidbody) {
    t.field("mass", &Rigidbody::mass_);
    t.field("drag", &Rigidbody::drag_);
    t.field("angularDrag", &Rigidbody::angularDrag_);
    t.field("useGravity", &Rigidbody::useGravity_);
    t.field("isKinematic", &Rigidbody::isKinematic_);
    t.field("constraints", &Rigidbody::constraints_);
    t.field("collisionDetectionMode", &Rigidbody::collisionDetection_);
}

namespace {

PhysicsWorld& W() {
    return PhysicsSystem::Get().world();
}

// Logs and hands back the status, so a caller can refuse in one `return` before it has changed
// anything.
PhysicsStatus Refuse(const Rigidbody& rb, const char* what) {
    LogError("Rigidbody on '{}': {} is not a finite value; ignored", rb.name(), what);
    return PhysicsStatus::InvalidValue;
}

}  // namespace

// Defined here because the header only forward-declares `BodyEntry`, and `unique_ptr` needs the
// full type to destroy it.
Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // An entry may still be held at this point. The extra `true` sets this removal apart from the
    // plain one in `OnDisable`.
    if (entry_) W().RemoveBody(*this, true);
}

void Rigidbody::OnEnable() {
    // Data may carry values the setters would refuse; the body must not start with them.
    if (!std::isfinite(mass_) || !(mass_ > 0)) {
        // Logged before the member is overwritten, so the message shows the bad value.
        LogError("Rigidbody on '{}': mass {} must be above 0; using 1", name(), mass_);
        mass_ = 1.0f;
    }
    if (!std::isfinite(drag_) || drag_ < 0) {
        LogError("Rigidbody on '{}': drag {} must be 0 or more; using 0", name(), drag_);
        drag_ = 0.0f;
    }
    if (!std::isfinite(angularDrag_) || angularDrag_ < 0) {
        LogError("Rigidbody on '{}': angular drag {} must be 0 or more; using 0.05", name(),
                 angularDrag_);
        angularDrag_ = 0.05f;
    }
    // Must come before `W()`, which reaches the world through the installed system.
    PhysicsSystem::EnsureInstalled();
    W().AddBody(*this);
}

void Rigidbody::OnDisable() {
    W().RemoveBody(*this);
}

bool Rigidbody::inWorld() const {
    // Having an entry is not enough: Bullet gives a body a broadphase handle when it is added to
    // the world and clears it on removal.
    return entry_ && entry_->body->getBroadphaseHandle();
}

// A refused value leaves the old mass in place. Without an entry the new one is only stored.
PhysicsStatus Rigidbody::setMass(float kg) {
    if (!std::isfinite(kg) || !(kg > 0)) {
        LogError("Rigidbody on '{}': mass {} must be above 0; ignored", name(), kg);
        return PhysicsStatus::InvalidValue;
    }
    mass_ = kg;
    if (entry_) {
        W().RecomputeMass(*entry_);
        W().ApplyBodySettings(*entry_);
    }
    return PhysicsStatus::Ok;
}

// Zero is allowed here, unlike for mass. The value is just stored, with no call into the world.
PhysicsStatus Rigidbody::setDrag(float value) {
    if (!std::isfinite(value) || value < 0) {
        LogError("Rigidbody on '{}': drag {} must be 0 or more; ignored", name(), value);
        return PhysicsStatus::InvalidValue;
    }
    drag_ = value;
    return PhysicsStatus::Ok;
}

PhysicsStatus Rigidbody::setAngularDrag(float value) {
    if (!std::isfinite(value) || value < 0) {
        LogError("Rigidbody on '{}': angular drag {} must be 0 or more; ignored", name(), value);
        return PhysicsStatus::InvalidValue;
    }
    angularDrag_ = value;
    return PhysicsStatus::Ok;
}

void Rigidbody::setUseGravity(bool value) {
    useGravity_ = value;
    if (entry_) W().ApplyBodySettings(*entry_);
}

void Rigidbody::setIsKinematic(bool value) {
    // Switching type stops the body, so setting the value it already has must not get as far as
    // `ApplyBodyType`.
    if (isKinematic_ == value) return;
    isKinematic_ = value;
    if (entry_) W().ApplyBodyType(*entry_);
}

void Rigidbody::setConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    if (entry_) W().ApplyBodySettings(*entry_);
}

Vec3 Rigidbody::velocity() const {
    return entry_ ? ToVec3(entry_->body->getLinearVelocity()) : Vec3(0.0f);
}

Vec3 Rigidbody::angularVelocity() const {
    return entry_ ? ToVec3(entry_->body->getAngularVelocity()) : Vec3(0.0f);
}

// The value is checked before the state, so a NaN is logged and refused even when the body is
// kinematic or has no entry.
PhysicsStatus Rigidbody::setVelocity(const Vec3& v) {
    if (!IsFinite(v)) return Refuse(*this, "velocity");
    if (!entry_) return PhysicsStatus::NotInWorld;
    if (isKinematic_) return PhysicsStatus::Ignored;
    // The linear factor removes motion along frozen axes: with a factor of (1, 0, 1), a velocity
    // of (3, 5, 0) is stored as (3, 0, 0).
    entry_->body->setLinearVelocity(ToBt(v) * entry_->body->getLinearFactor());
    // Bullet does not move a sleeping body, so without this the new velocity would have no visible
    // effect.
    W().WakeBody(*entry_);
    return PhysicsStatus::Ok;
}

PhysicsStatus Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!IsFinite(w)) return Refuse(*this, "angular velocity");
    if (!entry_) return PhysicsStatus::NotInWorld;
    if (isKinematic_) return PhysicsStatus::Ignored;
    entry_->body->setAngularVelocity(ToBt(w) * entry_->body->getAngularFactor());
    W().WakeBody(*entry_);
    return PhysicsStatus::Ok;
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    if (!entry_ || !IsFinite(worldPoint)) return Vec3(0.0f);
    const btRigidBody& b = *entry_->body;
    // Bullet expects the offset from the centre of mass in world axes and returns v + ω × r. A
    // body at rest spinning at (0, 0, 2) gives (0, 2, 0) for an offset of (1, 0, 0).
    return ToVec3(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (entry_) return ToVec3(entry_->body->getCenterOfMassPosition());
    // Without an entry no centre of mass is known, so the object's position stands in for it.
    return transform().position();
}

Vec3 Rigidbody::centerOfMass() const {
    return entry_ ? ToVec3(entry_->com) : Vec3(0.0f);
}

PhysicsStatus Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!IsFinite(force)) return Refuse(*this, "force");
    if (!entry_) return PhysicsStatus::NotInWorld;
    if (isKinematic_) return PhysicsStatus::Ignored;
    btRigidBody& b = *entry_->body;
    const btVector3 f = ToBt(force);
    // Bullet divides forces and impulses by the mass, so the modes that ignore mass multiply by it
    // first. With mass 4, a `VelocityChange` of 3 becomes an impulse of 12, and 12 / 4 gives 3 m/s
    // again.
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b.applyCentralImpulse(f * mass_);
            break;
    }
    W().WakeBody(*entry_);
    return PhysicsStatus::Ok;
}

PhysicsStatus Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                                            ForceMode mode) {
    if (!IsFinite(force)) return Refuse(*this, "force");
    if (!IsFinite(worldPoint)) return Refuse(*this, "force position");
    if (!entry_) return PhysicsStatus::NotInWorld;
    if (isKinematic_) return PhysicsStatus::Ignored;
    btRigidBody& b = *entry_->body;
    const btVector3 f = ToBt(force);
    // The lever arm from the centre of mass; the turning part is rel × f. A force of (0, 10, 0) at
    // offset (2, 0, 0) gives a torque of (0, 0, 20), and one aimed through the centre gives none.
    const btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b.applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b.applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            b.applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b.applyImpulse(f * mass_, rel);
            break;
    }
    W().WakeBody(*entry_);
    return PhysicsStatus::Ok;
}

PhysicsStatus Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!IsFinite(torque)) return Refuse(*this, "torque");
    if (!entry_) return PhysicsStatus::NotInWorld;
    if (isKinematic_) return PhysicsStatus::Ignored;
    btRigidBody& b = *entry_->body;
    const btVector3 t = ToBt(torque);
    // The mass-free modes need the world inertia; a fully frozen body has none to invert.
    auto inertiaTimes = [&b](const btVector3& v) {
        // Bullet keeps only the inverse inertia, so it is inverted back to turn an angular
        // acceleration into a torque. With inertia 2 about an axis, 3 rad/s² needs a torque of 6.
        // A determinant near zero gives no torque rather than a division by it.
        const btMatrix3x3& inv = b.getInvInertiaTensorWorld();
        if (std::abs(inv.determinant()) < btScalar(1e-12)) return btVector3(0, 0, 0);
        return inv.inverse() * v;
    };
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(t);
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            b.applyTorque(inertiaTimes(t));
            break;
        case ForceMode::VelocityChange:
            // Adds to the spin directly, so no inertia is needed; the angular factor keeps frozen
            // axes still.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    W().WakeBody(*entry_);
    return PhysicsStatus::Ok;
}

PhysicsStatus Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius,
                                           float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force)) return Refuse(*this, "explosion force");
    if (!IsFinite(position)) return Refuse(*this, "explosion position");
    if (!std::isfinite(radius) || radius < 0) {
        LogError("Rigidbody on '{}': explosion radius {} must be 0 or more; ignored", name(),
                 radius);
        return PhysicsStatus::InvalidValue;
    }
    if (!std::isfinite(upwardsModifier)) return Refuse(*this, "explosion upwards modifier");
    if (!entry_) return PhysicsStatus::NotInWorld;
    if (isKinematic_) return PhysicsStatus::Ignored;
    const Vec3 com = worldCenterOfMass();
    // Falloff is measured to the nearest point of the body, so a large body is hit by a blast near
    // its edge even if its centre is beyond `radius`. The direction still uses the centre of mass.
    const Vec3 closest = W().ClosestPointOfBody(*entry_, position);
    const float distance = glm::length(closest - position);
    float magnitude = force;
    if (radius > 0) {
        // Out of reach counts as success: no force is added and the body is not woken.
        if (distance > radius) return PhysicsStatus::Ok;
        // Linear falloff: force 100 with radius 10 at distance 2.5 gives 75. The check above also
        // keeps a zero radius out of the division.
        magnitude *= 1.0f - distance / radius;
    }
    // The blast point is lowered for the direction only, so bodies are thrown up and out.
    Vec3 dir = com - (position - Vec3(0, upwardsModifier, 0));
    // With the blast at the origin, the centre at (3, 0, 0) and a modifier of 4, `dir` is (3, 4,
    // 0), which scales to (0.6, 0.8, 0). A blast right at the centre has no direction, so it
    // pushes straight up.
    const float len = glm::length(dir);
    dir = len > 1e-5f ? dir / len : Vec3(0, 1, 0);
    // `AddForce` applies the mode, wakes the body and refuses a product that has overflowed.
    return AddForce(dir * magnitude, mode);
}

PhysicsStatus Rigidbody::MovePosition(const Vec3& position) {
    if (!IsFinite(position)) return Refuse(*this, "position");
    // The next sync (start of the frame, each step) takes the body there.
    transform().setPosition(position);
    // The transform has been moved in either case; `NotInWorld` only tells the caller that there
    // is no body to follow it.
    return entry_ ? PhysicsStatus::Ok : PhysicsStatus::NotInWorld;
}

PhysicsStatus Rigidbody::MoveRotation(const Quat& rotation) {
    // A quaternion of almost no length cannot be normalized, so it is refused too. Other lengths
    // are accepted and scaled to 1 below.
    if (!IsFinite(rotation) || glm::length(rotation) < 1e-6f) return Refuse(*this, "rotation");
    transform().setRotation(glm::normalize(rotation));
    return entry_ ? PhysicsStatus::Ok : PhysicsStatus::NotInWorld;
}

bool Rigidbody::IsSleeping() const {
    // A body that merely wants to sleep still counts as awake, and a kinematic one is never
    // reported as sleeping.
    return entry_ && !isKinematic_ && entry_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!entry_ || isKinematic_) return;
    W().SleepBody(*entry_);
}

void Rigidbody::WakeUp() {
    // Unlike `Sleep`, this also goes through for kinematic bodies.
    if (entry_) W().WakeBody(*entry_);
}

}  // namespace engine
