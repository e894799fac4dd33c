// Bodies in the Bullet world: their compound shapes and mass, kinematic
// switching, the transform sync, the step itself and writing poses back.
#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine::physics_detail {

namespace {

// Each Rigidbody gets a BodyEntry that pairs a Bullet body with a compound shape built from its
// colliders. Bullet puts a body's origin at its centre of mass, so object poses pass through
// BodyTarget on the way in, and WriteBackPoses takes the same offset off on the way out. lastPos
// and lastRot hold the object pose the body was last matched to; the sync compares against them to
// spot moves made outside the step. Step runs sync, drag, Bullet, sweep, write-back and events in
// that order. Adding or removing a body changes bodiesGeneration_, which makes the sync look at
// colliders again.
constexpr int kBodyTag = 2;
// Bullet's defaults (0.8 m/s, 1 rad/s) would freeze a slowly rolling barrel.
constexpr btScalar kSleepLinear = btScalar(0.05);
constexpr btScalar kSleepAngular = btScalar(0.05);

// Per-axis multipliers for Bullet: 0 where the axis is frozen, 1 where it is free. With only the y
// flag set the result is (1, 0, 1).
btVector3 FactorsFor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
                     RigidbodyConstraints z) {
    return btVector3(HasConstraint(c, x) ? 0 : 1, HasConstraint(c, y) ? 0 : 1,
                     HasConstraint(c, z) ? 0 : 1);
}

// Counts the ancestors, so a root object has depth 0 and its direct child 1.
int DepthOf(const GameObject& g) {
    int d = 0;
    for (const Transform* p = g.transform().parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

// Turns an object pose into the pose of the Bullet body, whose origin is the centre of mass. With
// com (0, 1, 0) and an unrotated object at (5, 0, 0) the body goes to (5, 1, 0).
btTransform PhysicsWorld::BodyTarget(const BodyEntry& b, const Vec3& pos, const Quat& rot) const {
    btTransform t = ToBt(pos, rot);
    t.setOrigin(t(b.com));
    return t;
}

// ---- membership ----

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.entry_) return;
    const GameObject& obj = rb.gameObject();
    // bodyObjects_ holds one body per object, so a second one would overwrite the first one's
    // record.
    if (bodyObjects_.count(&obj)) {
        LogError("'{}' already has a Rigidbody in the physics world; this second one stays out",
                 obj.name());
        return;
    }
    auto owned = std::make_unique<BodyEntry>();
    BodyEntry& b = *owned;
    b.owner = &rb;
    b.object = &obj;
    b.compound = std::make_unique<btCompoundShape>(true, 4);
    // No motion state is given: poses are copied by hand in the sync and in WriteBackPoses. The
    // inertia is provisional; RecomputeMass and ConfigureBody replace it before the body joins the
    // world.
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, b.compound.get(),
                                                  btVector3(1, 1, 1) * rb.mass_);
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserIndex(kBodyTag);
    // The entry lives on the heap, so this address stays good when the unique_ptr moves into the
    // Rigidbody below.
    b.body->setUserPointer(&b);
    const Transform& t = obj.transform();
    b.lastPos = t.position();
    b.lastRot = t.rotation();
    if (!IsFinite(b.lastPos) || !IsFinite(b.lastRot)) {
        LogError(
            "Rigidbody on '{}': the object's position or rotation is not finite; placed at the "
            "origin",
            obj.name());
        // Marks the problem as reported, so SyncBody does not log it again while the pose stays
        // bad.
        b.reportedBadPose = true;
        b.lastPos = Vec3(0.0f);
        b.lastRot = Quat(1, 0, 0, 0);
    }
    b.body->setWorldTransform(ToBt(b.lastPos, b.lastRot));
    // slot is the entry's own index in bodies_; RemoveBody relies on it to remove without a
    // search.
    b.slot = bodies_.size();
    bodies_.push_back(&b);
    bodyObjects_[&obj] = &b;
    ++bodiesGeneration_;
    rb.entry_ = std::move(owned);

    // Colliders below this object that now belong to this body move into it.
    for (Collider* c : obj.GetComponentsInChildren<Collider>()) {
        ColliderEntry* e = c->entry_.get();
        // A collider that answers to another body, such as a nearer one further down the
        // hierarchy, stays where it is.
        if (!e || !e->shape || NearestBodyObject(c->gameObject()) != &b) continue;
        Unhome(*e);
        Home(*e);
    }
    // Needed even when no collider moved in: it sets the inertia that ConfigureBody reads next.
    // The body has no broadphase handle yet, so the AABB update and the wake-up inside are
    // skipped.
    RecomputeMass(b);
    ConfigureBody(b);
    // Last, because Bullet looks at the body's static and kinematic flags when it is added.
    InsertIntoBullet(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb, bool destroying) {
    if (!rb.entry_) return;
    BodyEntry& b = *rb.entry_;
    // A broadphase handle exists only while the body is in the Bullet world, which makes it the
    // membership test throughout these methods.
    if (b.body->getBroadphaseHandle()) {
        WakeAround(*b.body);
        dynamics_->removeRigidBody(b.body.get());
    }
    // Out of the lookup before any collider is homed again, so none is matched to the body that is
    // going away.
    bodyObjects_.erase(b.object);
    ++bodiesGeneration_;
    // Gathered first because Unhome changes the links being tested. Checking attached as well as
    // body also finds colliders that follow this body with a collision object of their own.
    std::vector<ColliderEntry*> affected;
    for (ColliderEntry* e : colliders_)
        if (e->attached == &b || e->body == &b) affected.push_back(e);
    for (ColliderEntry* e : affected) Unhome(*e, true);
    // Swap-remove: the last entry takes the freed slot, so with four bodies, removing slot 1 moves
    // slot 3 there. It also works when b is itself the last, but the order of bodies_ is not kept.
    BodyEntry* last = bodies_.back();
    bodies_[b.slot] = last;
    last->slot = b.slot;
    bodies_.pop_back();
    // b dangles from here on, so the colliders had to let go of it above.
    rb.entry_.reset();
    for (ColliderEntry* e : affected) {
        if (destroying) {
            // The objects above may be half torn down: look at them at the next sync.
            e->orphan = true;
            orphans_.push_back(e);
        } else if (e->shape) {
            Home(*e);
        }
    }
}

// Makes the collider a child of the body's compound. childLocal is kept relative to the body's
// object, not to its centre of mass, so it stays valid when that centre moves.
void PhysicsWorld::AttachToBody(ColliderEntry& e, BodyEntry& b) {
    const GameObject& cg = e.owner->gameObject();
    if (&cg == b.object) {
        e.childLocal = e.shape->offset();
    } else {
        const Transform& bt = b.object->transform();
        const Transform& ct = cg.transform();
        // Body pose inverted, times collider pose, times shape offset. With unrotated objects at x
        // = 10 and x = 12 and no offset, the child sits at x = 2.
        e.childLocal = ToBt(bt.position(), bt.rotation()).inverse() *
                       ToBt(ct.position(), ct.rotation()) * e.shape->offset();
    }
    e.body = &b;
    e.attached = &b;
    // children and the compound's child list must keep the same order: this index is used for
    // both.
    e.child = static_cast<int>(b.children.size());
    b.children.push_back(&e);
    // Added without the centre-of-mass shift; RecomputeMass then shifts every child by the new
    // centre.
    b.compound->addChildShape(e.childLocal, &e.shape->shape());
    RecomputeMass(b);
}

// Clears body and child but leaves attached as it is. With recompute false the mass data and child
// shifts stay stale, which suits a caller that will update or drop the body itself.
void PhysicsWorld::DetachFromBody(ColliderEntry& e, bool recompute) {
    BodyEntry& b = *e.body;
    const int i = e.child;
    // Bullet fills the hole with the last child; mirror that.
    b.compound->removeChildShapeByIndex(i);
    const int last = static_cast<int>(b.children.size()) - 1;
    // With three children, removing index 0 moves child 2 into its place, and its stored index
    // must follow.
    if (i != last) {
        b.children[i] = b.children[last];
        b.children[i]->child = i;
    }
    b.children.pop_back();
    e.body = nullptr;
    e.child = -1;
    if (recompute) RecomputeMass(b);
}

// Spreads the body's mass over its parts by volume, then rebuilds everything that depends on the
// centre of mass: inertia, child placement, sweep radius and body pose. For volumes 1 at x = 0 and
// 3 at x = 4 the centre is x = 3, and a mass of 8 splits into 2 and 6.
void PhysicsWorld::RecomputeMass(BodyEntry& b) {
    const btScalar mass = b.owner->mass_;
    btScalar volume = 0;
    btVector3 com(0, 0, 0);
    for (ColliderEntry* e : b.children) {
        volume += e->shape->volume();
        com += e->childLocal(e->shape->localCenter()) * e->shape->volume();
    }
    // Without volume there is nothing to weigh by, so the centre falls back to the object's origin
    // instead of dividing by zero.
    if (volume > 0) {
        com /= volume;
    } else {
        com.setZero();
    }
    btVector3 inertia(0, 0, 0);
    btScalar sweep = BT_LARGE_FLOAT;
    for (ColliderEntry* e : b.children) {
        const btScalar m = volume > 0 ? mass * e->shape->volume() / volume : 0;
        // The part's tensor turned into the body's axes (diagonal kept), then
        // moved to the centre of mass.
        const btVector3 local = e->shape->LocalInertia(m);
        const btMatrix3x3& r = e->childLocal.getBasis();
        for (int k = 0; k < 3; ++k) {
            btScalar ik = 0;
            // The diagonal of R * diag(local) * R transposed. A quarter turn about z swaps the
            // part's x and y moments.
            for (int j = 0; j < 3; ++j) ik += r[k][j] * r[k][j] * local[j];
            inertia[k] += ik;
        }
        const btVector3 d = e->childLocal(e->shape->localCenter()) - com;
        // Parallel axis theorem: a part of mass 2 lying 3 away along x adds 18 to y and z and
        // nothing to x.
        inertia += btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                             d.x() * d.x() + d.y() * d.y()) *
                   m;
        // Slightly inside the body, so where the sweep stops the body overlaps the obstacle and the
        // solver sees it.
        sweep = std::min(sweep, e->shape->inscribedRadius() * btScalar(0.9));
    }
    // Written as a negated test so that NaN also ends up in the fallback. A zero moment would read
    // as infinite inertia in Bullet and stop rotation about that axis.
    if (b.children.empty() || !(inertia.x() > 0 && inertia.y() > 0 && inertia.z() > 0))
        inertia = btVector3(1, 1, 1) * mass;
    b.inertia = inertia;
    b.sweepRadius = b.children.empty() ? 0 : sweep;
    b.com = com;
    // Children are stored relative to the object, while the compound needs them relative to the
    // centre of mass. The bounding box is rebuilt once after the loop rather than per child.
    const btTransform shift(btQuaternion::getIdentity(), -com);
    for (size_t i = 0; i < b.children.size(); ++i)
        b.compound->updateChildTransform(static_cast<int>(i), shift * b.children[i]->childLocal,
                                         false);
    b.compound->recalculateLocalAabb();
    // A kinematic body keeps the zero mass ConfigureBody gave it; b.inertia is stored for when it
    // turns dynamic.
    if (!b.owner->isKinematic()) {
        b.body->setMassProps(mass, inertia);
        b.body->updateInertiaTensor();
    }
    const Transform& t = b.object->transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (IsFinite(pos) && IsFinite(rot)) {
        b.lastPos = pos;
        b.lastRot = rot;
    }
    // A shifted centre of mass moves the body's origin although the object stood still. Setting
    // the interpolation pose too keeps Bullet from reading that shift as motion of a kinematic
    // body.
    const btTransform target = BodyTarget(b, b.lastPos, b.lastRot);
    b.body->setWorldTransform(target);
    b.body->setInterpolationWorldTransform(target);
    ApplyCcd(b);
    if (b.body->getBroadphaseHandle()) {
        dynamics_->updateSingleAabb(b.body.get());
        WakeBody(b);
    }
}

void PhysicsWorld::ApplyCcd(BodyEntry& b) {
    // Bullet's own clamp skips compound shapes (every body here); the step
    // sweeps fast bodies itself (SweepFastBodies), so Bullet's stays off.
    b.body->setCcdMotionThreshold(0);
    b.body->setCcdSweptSphereRadius(0);
}

// setActivationState does not override DISABLE_DEACTIVATION, so a kinematic body stays awake.
// anySleeping_ is only raised here; Step works it out afresh.
void PhysicsWorld::SleepBody(BodyEntry& b) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->setActivationState(ISLAND_SLEEPING);
    anySleeping_ = true;
}

// Compares squared distances over all parts; a body without colliders answers with its centre of
// mass.
Vec3 PhysicsWorld::ClosestPointOfBody(const BodyEntry& b, const Vec3& p) const {
    const btVector3 q = ToBt(p);
    btVector3 best = b.body->getCenterOfMassPosition();
    btScalar bestD = BT_LARGE_FLOAT;
    for (const ColliderEntry* e : b.children) {
        const btVector3 c = e->shape->ClosestPoint(ShapeToWorld(*e), q);
        const btScalar d = (c - q).length2();
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return ToVec3(best);
}

// Switches between kinematic and dynamic. forceActivationState is needed because the plain setter
// cannot leave DISABLE_DEACTIVATION, which would keep a formerly kinematic body from ever
// sleeping.
void PhysicsWorld::ConfigureBody(BodyEntry& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    const int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic_) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(flags);
        body.setMassProps(rb.mass_, b.inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    body.updateInertiaTensor();
    ApplyBodySettings(b);
}

void PhysicsWorld::ApplyBodySettings(BodyEntry& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    if (!rb.isKinematic_) {
        body.setMassProps(rb.mass_, b.inertia);
        body.updateInertiaTensor();
    }
    const bool gravity = rb.useGravity_ && !rb.isKinematic_;
    // Without this flag Bullet would write the world's gravity into the body when it is added or
    // when the world's gravity is set.
    body.setFlags(gravity ? (body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                          : (body.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    // Bullet turns the acceleration into a force using the current mass, so this has to come after
    // setMassProps.
    body.setGravity(gravity ? ToBt(gravity_) : btVector3(0, 0, 0));
    using C = RigidbodyConstraints;
    body.setLinearFactor(
        FactorsFor(rb.constraints_, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
    body.setAngularFactor(
        FactorsFor(rb.constraints_, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
    // Drag is applied by the step itself, the way designers' numbers expect.
    body.setDamping(0, 0);
    ApplyCcd(b);
    WakeBody(b);
}

// The body leaves Bullet and comes back because Bullet sorts bodies by their static and kinematic
// flags on insertion. Velocities and forces are dropped, so nothing carries over from the old
// mode.
void PhysicsWorld::ApplyBodyType(BodyEntry& b) {
    const bool inBullet = b.body->getBroadphaseHandle() != nullptr;
    if (inBullet) dynamics_->removeRigidBody(b.body.get());
    ConfigureBody(b);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    const Transform& t = b.object->transform();
    if (IsFinite(t.position()) && IsFinite(t.rotation())) {
        b.lastPos = t.position();
        b.lastRot = t.rotation();
    }
    const btTransform target = BodyTarget(b, b.lastPos, b.lastRot);
    b.body->setWorldTransform(target);
    b.body->setInterpolationWorldTransform(target);
    b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    if (inBullet) InsertIntoBullet(b);
}

// Kinematic bodies never deactivate, so there is nothing to wake. For the others this also
// restarts the sleep timer.
void PhysicsWorld::WakeBody(BodyEntry& b) {
    if (!b.owner->isKinematic_) b.body->activate(true);
}

// ---- sync ----

void PhysicsWorld::SyncTransforms() {
    // Nothing anywhere moved, scaled or changed parent since the last sync, and no body came or
    // went: every collider stands as it was mirrored (the step's own sync after the frame's).
    if (orphans_.empty() && Transform::anyChange() == syncedChanges_ &&
        bodiesGeneration_ == syncedBodies_)
        return;
    if (!orphans_.empty()) {
        std::vector<ColliderEntry*> list = std::move(orphans_);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
        orphans_.clear();
        for (ColliderEntry* e : list) {
            e->orphan = false;
            // The collider may have found a home, or lost its shape, since it was put on the list.
            if (e->shape && !e->object && !e->body) Home(*e);
        }
    }
    // Changes are collected first and applied later, because rehoming and rebuilding alter the
    // child lists that SyncBody is walking.
    std::vector<ColliderEntry*> rebuild, rehome;
    for (BodyEntry* b : bodies_) SyncBody(*b, rebuild, rehome);
    for (ColliderEntry* e : colliders_) {
        if (e->object) {
            SyncStandalone(*e, rebuild, rehome);
        } else if (!e->shape && !e->body &&
                   glm::abs(e->owner->transform().lossyScale()) != e->builtScale) {
            rebuild.push_back(e);  // out for its scale; a new scale may bring it back
        }
    }
    for (ColliderEntry* e : rehome) {
        // A rebuild takes precedence over a move when a collider is on both lists.
        if (std::find(rebuild.begin(), rebuild.end(), e) != rebuild.end()) continue;
        Unhome(*e);
        Home(*e);
    }
    for (ColliderEntry* e : rebuild) RebuildCollider(*e->owner);
    // A collider out of the world for its scale is looked at again when anything changes.
    syncedChanges_ = Transform::anyChange();
    syncedBodies_ = bodiesGeneration_;
}

void PhysicsWorld::SyncBody(BodyEntry& b, std::vector<ColliderEntry*>& rebuild,
                            std::vector<ColliderEntry*>& rehome) {
    const Transform& t = b.object->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    if (!IsFinite(pos) || !IsFinite(rot)) {
        if (!b.reportedBadPose)
            LogError(
                "Rigidbody on '{}': the object's position or rotation is not finite; the body "
                "stays where it was",
                b.object->name());
        b.reportedBadPose = true;
        return;
    }
    b.reportedBadPose = false;
    // Exact comparison is enough: WriteBackPoses stores what the transform reads back, so any
    // difference comes from outside the step.
    if (pos != b.lastPos || rot != b.lastRot) {
        // Kinematic: the transform leads. Dynamic: someone teleported the object.
        const btTransform target = BodyTarget(b, pos, rot);
        b.body->setWorldTransform(target);
        // For a kinematic body the interpolation pose is left behind on purpose: Bullet derives
        // its velocity from the gap between the two poses. For a teleported dynamic body both are
        // set, so the jump does not count as motion.
        if (!b.owner->isKinematic_) {
            b.body->setInterpolationWorldTransform(target);
            b.body->activate(true);
        }
        dynamics_->updateSingleAabb(b.body.get());
        b.lastPos = pos;
        b.lastRot = rot;
    }
    bool partsMoved = false;
    btTransform bodyFrame;
    bool haveFrame = false;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderEntry& e = *b.children[i];
        const GameObject& cg = e.owner->gameObject();
        // The shape was built for this scale. Signs are ignored, so going from 2 to -2 needs no
        // rebuild.
        if (glm::abs(cg.transform().lossyScale()) != e.builtScale) {
            rebuild.push_back(&e);
            continue;
        }
        // A collider on the body's own object cannot move relative to it.
        if (&cg == b.object) continue;
        if (NearestBodyObject(cg) != &b) {
            rehome.push_back(&e);
            continue;
        }
        // Computed at the first child that needs it, and skipped for bodies whose colliders all
        // sit on their own object.
        if (!haveFrame) {
            bodyFrame = ToBt(pos, rot).inverse();
            haveFrame = true;
        }
        const Transform& ct = cg.transform();
        const btTransform rel = bodyFrame * ToBt(ct.position(), ct.rotation()) * e.shape->offset();
        if (!(rel == e.childLocal) && IsFinite(rel)) {
            e.childLocal = rel;
            b.compound->updateChildTransform(
                static_cast<int>(i), btTransform(btQuaternion::getIdentity(), -b.com) * rel, false);
            // Only the shape's place follows; centre of mass and inertia stay as RecomputeMass
            // last set them.
            partsMoved = true;
        }
    }
    if (partsMoved) {
        b.compound->recalculateLocalAabb();
        dynamics_->updateSingleAabb(b.body.get());
    }
}

void PhysicsWorld::SyncStandalone(ColliderEntry& e, std::vector<ColliderEntry*>& rebuild,
                                  std::vector<ColliderEntry*>& rehome) {
    const GameObject& g = e.owner->gameObject();
    const Transform& t = g.transform();
    // Most colliders are scenery that never moves: nothing to look at while neither its
    // transform nor the world's bodies have changed since the last sync.
    if (t.worldVersion() == e.syncedVersion && bodiesGeneration_ == e.syncedBodies) return;
    // With no bodies around and none attached, the hierarchy lookup is skipped.
    if ((!bodyObjects_.empty() || e.attached) && NearestBodyObject(g) != e.attached) {
        rehome.push_back(&e);
        return;
    }
    if (glm::abs(t.lossyScale()) != e.builtScale) {
        rebuild.push_back(&e);
        return;
    }
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    // The version changed but the pose did not; stamping it lets the early return work next time.
    if (pos == e.lastPos && rot == e.lastRot) {
        e.syncedVersion = t.worldVersion();
        e.syncedBodies = bodiesGeneration_;
        return;
    }
    if (!IsFinite(pos) || !IsFinite(rot)) {
        if (!e.reportedBadPose)
            LogError(
                "{} on '{}': the object's position or rotation is not finite; the collider stays "
                "where it was",
                e.owner->type().name, g.name());
        // Not stamped on this path, so the pose is checked again at the next pass without a second
        // log line.
        e.reportedBadPose = true;
        return;
    }
    e.reportedBadPose = false;
    e.lastPos = pos;
    e.lastRot = rot;
    e.syncedVersion = t.worldVersion();
    e.syncedBodies = bodiesGeneration_;
    e.object->setWorldTransform(ToBt(pos, rot) * e.shape->offset());
    dynamics_->updateSingleAabb(e.object.get());
    if (!e.owner->isTrigger()) WakeAround(*e.object);
}

// ---- the step ----

void PhysicsWorld::Step(float dt) {
    // The negated comparison also rejects NaN.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncTransforms();
    for (BodyEntry* b : bodies_) {
        btRigidBody& body = *b->body;
        const Rigidbody& rb = *b->owner;
        if (!rb.isKinematic_ && body.isActive()) {
            // Dividing keeps the velocity's direction however large the drag: 10 m/s with drag 2
            // and dt 0.02 becomes 10 / 1.04, about 9.62. Multiplying by 1 - drag * dt would
            // reverse it once drag * dt passed 1.
            if (rb.drag_ > 0)
                body.setLinearVelocity(body.getLinearVelocity() / (1 + rb.drag_ * dt));
            if (rb.angularDrag_ > 0)
                body.setAngularVelocity(body.getAngularVelocity() / (1 + rb.angularDrag_ * dt));
        }
        // Taken after drag and before Bullet moves anything. The sweep starts from this pose, a
        // failed step returns to it, and contact events report these velocities.
        b->preStep = body.getWorldTransform();
        b->preLinear = body.getLinearVelocity();
        b->preAngular = body.getAngularVelocity();
    }
    // Zero substeps means one step of exactly dt, with no time accumulated inside Bullet.
    dynamics_->stepSimulation(dt, 0, dt);
    swept_.clear();
    // Before the write-back, so the objects receive the pose the sweep stopped at.
    SweepFastBodies(swept_);
    WriteBackPoses();
    // Triggers carried by moving bodies follow them before they are tested.
    std::vector<ColliderEntry*> rebuild, rehome;
    // Colliders that land on these two lists are not handled here; SyncStandalone leaves them
    // unstamped, so a later sync pass finds them again.
    for (ColliderEntry* e : colliders_)
        if (e->object && e->attached && !e->attached->owner->isKinematic_)
            SyncStandalone(*e, rebuild, rehome);
    CollectEvents(swept_);
    anySleeping_ = false;
    for (BodyEntry* b : bodies_)
        if (b->body->getActivationState() == ISLAND_SLEEPING) anySleeping_ = true;
    last_.manifolds = dispatcher_->getNumManifolds();
    // Last, so callbacks that add or remove bodies do so when no loop over bodies_ is running.
    DispatchEvents();
}

// Gathers the poses first and writes them afterwards, so they can be ordered by depth. Kinematic
// and sleeping bodies are left out, as their objects need no new pose.
void PhysicsWorld::WriteBackPoses() {
    struct Write {
        BodyEntry* b;
        int depth;
        Vec3 pos;
        Quat rot;
    };
    std::vector<Write> writes;
    bool nested = false;
    for (BodyEntry* b : bodies_) {
        if (b->owner->isKinematic_) continue;
        btRigidBody& body = *b->body;
        const btTransform& t = body.getWorldTransform();
        if (!IsFinite(t) || !IsFinite(body.getLinearVelocity()) ||
            !IsFinite(body.getAngularVelocity())) {
            LogError(
                "Rigidbody on '{}': the simulation produced a non-finite pose or velocity; the "
                "body was put "
                "back where it was and stopped",
                b->object->name());
            // preStep was recorded before Bullet ran. The object's transform is not touched, so it
            // still matches lastPos and lastRot.
            body.setWorldTransform(b->preStep);
            body.setInterpolationWorldTransform(b->preStep);
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.clearForces();
            dynamics_->updateSingleAabb(&body);
            continue;
        }
        if (!body.isActive()) continue;
        // Undoes BodyTarget: an unrotated body at (5, 1, 0) with com (0, 1, 0) gives the object
        // (5, 0, 0).
        const Vec3 pos = ToVec3(t.getOrigin() - t.getBasis() * b->com);
        const Quat rot = ToQuat(t.getRotation());
        if (pos == b->lastPos && rot == b->lastRot) continue;
        const int depth = b->object->transform().parent() ? DepthOf(*b->object) : 0;
        // Stays false when every moved body is on a root object, and the sort is skipped.
        nested = nested || depth > 0;
        writes.push_back({b, depth, pos, rot});
    }
    // A body under another body's object is placed after its parent moved.
    if (nested)
        std::stable_sort(writes.begin(), writes.end(),
                         [](const Write& x, const Write& y) { return x.depth < y.depth; });
    for (const Write& w : writes) {
        Transform& tr = w.b->owner->transform();
        tr.setPosition(w.pos);
        tr.setRotation(w.rot);
    }
    // Read back what the transforms hold, so the next sync does not take float
    // rounding through the parents for a teleport.
    for (const Write& w : writes) {
        const Transform& tr = w.b->object->transform();
        w.b->lastPos = tr.position();
        w.b->lastRot = tr.rotation();
    }
}

}  // namespace engine::physics_detail
