// The Bullet world's set-up and who is in it: colliders join as standalone
// objects or as parts of a body, and move between the two as bodies come and go.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"

namespace engine::physics_detail {

namespace {

// The tag sits in a collision object's user index and tells which entry type its user pointer
// holds. StandaloneEntry and BodyOf test it before they cast, so a mismatched tag gives null
// rather than a wrong cast.
constexpr int kStandaloneTag = 1;
constexpr int kBodyTag = 2;

// Bullet's group test plus the pairs this game never wants to interact.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& w) : world(w) {}
    // Installing a filter callback replaces Bullet's own group test, so it is repeated here, and
    // both directions must pass. A static collider and a trigger pass it, which is why Excluded
    // still has to reject that pair when no body is involved.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        return !world.Excluded(static_cast<const btCollisionObject*>(p0->m_clientObject),
                               static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld& world;
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
    CreateBulletWorld();
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered keeps its component; it just leaves Bullet.
    for (ColliderEntry* e : colliders_)
        if (e->object) dynamics_->removeCollisionObject(e->object.get());
    // A body without a broadphase handle is not in the Bullet world, so there is nothing to
    // remove.
    for (BodyEntry* b : bodies_)
        if (b->body->getBroadphaseHandle()) dynamics_->removeRigidBody(b->body.get());
    DestroyBulletWorld();
}

// Each object keeps raw pointers to the ones made before it, so the order matters. Gravity comes
// from gravity_, so a world made anew by DropScene keeps the value last set.
void PhysicsWorld::CreateBulletWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                          solver_.get(), config_.get());
    pairFilter_ = std::make_unique<PairFilter>(*this);
    // Must be in place before anything is inserted, because overlapping pairs are filtered when
    // they are formed.
    dynamics_->getPairCache()->setOverlapFilterCallback(pairFilter_.get());
    dynamics_->setGravity(ToBt(gravity_));
    // Level geometry does not move by itself: its boxes are refreshed when a
    // transform changes, not every step.
    dynamics_->setForceUpdateAllAabbs(false);
}

// The dynamics world goes first: its destructor still uses the broadphase and dispatcher to
// release what it holds.
void PhysicsWorld::DestroyBulletWorld() {
    dynamics_.reset();
    pairFilter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void PhysicsWorld::InsertIntoBullet(ColliderEntry& e) {
    // A trigger's mask takes every group, so it can also pair with kinematic bodies, which are
    // inserted under StaticFilter.
    if (e.owner->isTrigger()) {
        dynamics_->addCollisionObject(e.object.get(), btBroadphaseProxy::SensorTrigger,
                                      btBroadphaseProxy::AllFilter);
    } else {
        dynamics_->addCollisionObject(
            e.object.get(), btBroadphaseProxy::StaticFilter,
            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
    // With the contact margin every box the step refreshes has; a sleeping object's box is never
    // refreshed by the step.
    dynamics_->updateSingleAabb(e.object.get());
}

void PhysicsWorld::InsertIntoBullet(BodyEntry& b) {
    // Sharing the static group keeps kinematic bodies from pairing with scenery or with each
    // other; dynamic bodies and triggers still meet them.
    if (b.owner->isKinematic()) {
        dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::StaticFilter,
                                btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    } else {
        dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    }
}

// ---- lookups ----

ColliderEntry* PhysicsWorld::StandaloneEntry(const btCollisionObject* o) {
    return o && o->getUserIndex() == kStandaloneTag
               ? static_cast<ColliderEntry*>(o->getUserPointer())
               : nullptr;
}

BodyEntry* PhysicsWorld::BodyOf(const btCollisionObject* o) {
    return o && o->getUserIndex() == kBodyTag ? static_cast<BodyEntry*>(o->getUserPointer())
                                              : nullptr;
}

// A standalone object ignores `childIndex`. For a body, an index outside the children falls back
// to the only child if there is just one: index -1 gives that child for a body of one part, but
// null for a body of three.
ColliderEntry* PhysicsWorld::EntryAt(const btCollisionObject* o, int childIndex) {
    if (ColliderEntry* e = StandaloneEntry(o)) return e;
    BodyEntry* b = BodyOf(o);
    if (!b || b->children.empty()) return nullptr;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
        return b->children[childIndex];
    return b->children.size() == 1 ? b->children[0] : nullptr;
}

bool PhysicsWorld::ExcludedPair(const ColliderEntry& a, const ColliderEntry& b) {
    if (&a.owner->gameObject() == &b.owner->gameObject()) return true;
    // The null test matters: two colliders without a body both have a null `attached` and must not
    // count as sharing one.
    return a.attached && a.attached == b.attached;
}

bool PhysicsWorld::Excluded(const btCollisionObject* a, const btCollisionObject* b) const {
    ColliderEntry* sa = StandaloneEntry(a);
    ColliderEntry* sb = StandaloneEntry(b);
    // Without a body on either side nothing moves by itself: level geometry
    // and static triggers never meet, as in every phone engine.
    if (sa && sb) return ExcludedPair(*sa, *sb) || (!sa->attached && !sb->attached);
    BodyEntry* ba = BodyOf(a);
    BodyEntry* bb = BodyOf(b);
    // A trigger or concave mesh that moves with a body stays standalone and would otherwise
    // collide with that same body.
    if (sa && bb) return sa->attached == bb;
    if (sb && ba) return sb->attached == ba;
    return false;
}

// An entry without a shape is refused, so queries never see a collider that is out of the world.
// The ignored body covers its compound parts as well as the standalone colliders attached to it.
bool PhysicsWorld::Accepts(const ColliderEntry& e, const QueryFilter& f) {
    if (!e.owner || !e.shape) return false;
    if (e.owner->isTrigger() && !f.triggers) return false;
    if (f.ignoreBody && e.attached == f.ignoreBody) return false;
    const int layer = e.owner->gameObject().layer();
    // With the mask ~(1 << 2), layer 2 shifts down to a 0 bit and is refused, while layer 3 gives
    // 1 and passes. The layer has to lie in 0 to 31 for the shift to be defined.
    return ((f.layerMask >> layer) & 1u) != 0;
}

// For a body, true means that at least one part passes, so the part actually hit still needs its
// own Accepts test.
bool PhysicsWorld::MayAccept(const btCollisionObject* o, const QueryFilter& f) {
    if (ColliderEntry* e = StandaloneEntry(o)) return Accepts(*e, f);
    if (BodyEntry* b = BodyOf(o)) {
        if (b == f.ignoreBody) return false;
        for (ColliderEntry* e : b->children)
            if (Accepts(*e, f)) return true;
    }
    return false;
}

// A standalone object's transform already contains the shape offset, put there by MakeStandalone.
// A compound part needs body pose times child pose, and an entry in neither form yields identity.
btTransform PhysicsWorld::ShapeToWorld(const ColliderEntry& e) {
    if (e.object) return e.object->getWorldTransform();
    if (e.body)
        return e.body->body->getWorldTransform() * e.body->compound->getChildTransform(e.child);
    return btTransform::getIdentity();
}

// The walk starts at the object itself and climbs through its parents, so the closest registered
// body wins when bodies are nested.
BodyEntry* PhysicsWorld::NearestBodyObject(const GameObject& g) const {
    if (bodyObjects_.empty()) return nullptr;
    for (const GameObject* o = &g; o;) {
        auto it = bodyObjects_.find(o);
        if (it != bodyObjects_.end()) return it->second;
        const Transform* p = o->transform().parent();
        o = p ? &p->gameObject() : nullptr;
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
    BodyEntry* b = NearestBodyObject(c.gameObject());
    return b ? b->owner : nullptr;
}

void PhysicsWorld::WakeAround(const btVector3& lo, const btVector3& hi) {
    if (!anySleeping_) return;
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* p) override {
            // activate(true) forces the change even on a kinematic body, so those are filtered out
            // by hand. The test is by bounding box, so a body that is merely near may be woken
            // too.
            if (BodyEntry* b =
                    PhysicsWorld::BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject)))
                if (!b->owner->isKinematic()) b->body->activate(true);
            return true;
        }
    } waker;
    broadphase_->aabbTest(lo, hi, waker);
}

// Uses the box stored in the broadphase, so it has to run while the object is inserted: after
// adding it, and before removing it.
void PhysicsWorld::WakeAround(const btCollisionObject& o) {
    if (!anySleeping_ || !o.getBroadphaseHandle()) return;
    const btBroadphaseProxy* p = o.getBroadphaseHandle();
    WakeAround(p->m_aabbMin, p->m_aabbMax);
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.entry_) return;
    auto owned = std::make_unique<ColliderEntry>();
    ColliderEntry& e = *owned;
    e.owner = &c;
    // The slot is the entry's own index in colliders_, which lets RemoveCollider take it out
    // without a search.
    e.slot = colliders_.size();
    colliders_.push_back(&e);
    c.entry_ = std::move(owned);
    BuildShape(e);
    // Without a usable shape the entry stays registered but out of Bullet, so a later rebuild can
    // still bring it in.
    if (e.shape) Home(e);
}

void PhysicsWorld::RemoveCollider(Collider& c, bool destroying) {
    if (!c.entry_) return;
    ColliderEntry& e = *c.entry_;
    if (destroying && e.body) {
        // The body's object may be half freed: leave its mass as it was.
        DetachFromBody(e, false);
        e.attached = nullptr;
    }
    Unhome(e);
    ForgetPairs(c);
    std::erase(orphans_, &e);
    // The last entry fills the gap: removing slot 1 of four moves the entry from slot 3 to slot 1
    // and updates its slot. The order of colliders_ is therefore not stable. The entry is freed
    // last, once no list points to it.
    ColliderEntry* last = colliders_.back();
    colliders_[e.slot] = last;
    last->slot = e.slot;
    colliders_.pop_back();
    c.entry_.reset();
}

void PhysicsWorld::RebuildCollider(Collider& c) {
    if (!c.entry_) return;
    ColliderEntry& e = *c.entry_;
    // Has to come before BuildShape, which frees the old shape while the Bullet object or compound
    // still points to it. Unlike RemoveCollider, this keeps the known pairs.
    Unhome(e);
    BuildShape(e);
    if (e.shape) Home(e);
}

void PhysicsWorld::BuildShape(ColliderEntry& e) {
    // Mirroring is ignored: a scale of (-2, 1, 1) builds the same shape as (2, 1, 1).
    const Vec3 scale = glm::abs(e.owner->transform().lossyScale());
    e.builtScale = scale;
    e.shape.reset();
    if (!IsFinite(scale)) {
        LogError(
            "{} on '{}': the object's scale is not finite; the collider stays out of the world",
            e.owner->type().name, e.owner->name());
        return;
    }
    // Scaled to nothing (popping in or out): out of the world without a word,
    // back in when the scale returns (see SyncTransforms).
    if (std::max({scale.x, scale.y, scale.z}) < 1e-6f) return;
    // Only a scale with all three axes below 1e-6 stops above; a flattened one such as (1, 0, 1)
    // still reaches the collider.
    e.shape = e.owner->BuildShape(scale);
}

void PhysicsWorld::Home(ColliderEntry& e) {
    BodyEntry* b = NearestBodyObject(e.owner->gameObject());
    // Set for standalone colliders too, and before MakeStandalone, which reads it to decide
    // whether the object may sleep; the pair filter also relies on it.
    e.attached = b;
    const bool solid = !e.owner->isTrigger();
    if (b && solid && e.shape->kind() != ShapeKind::TriangleMesh) {
        AttachToBody(e, *b);
        return;
    }
    if (b && solid && !b->owner->isKinematic() && !b->warnedConcave) {
        b->warnedConcave = true;
        LogWarning(
            "MeshCollider on '{}' is not convex: it moves with the body of '{}' but does not give "
            "it a "
            "shape; set it convex for a moving body",
            e.owner->name(), b->owner->name());
    }
    MakeStandalone(e);
}

void PhysicsWorld::MakeStandalone(ColliderEntry& e) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&e.shape->shape());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.owner->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Tag and pointer must be set before insertion, because the pair filter looks the entry up
    // through them.
    o->setUserIndex(kStandaloneTag);
    o->setUserPointer(&e);
    const Transform& t = e.owner->transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (!IsFinite(pos) || !IsFinite(rot)) {
        if (!e.reportedBadPose)
            LogError(
                "{} on '{}': the object's position or rotation is not finite; placed at the origin "
                "until it is",
                e.owner->type().name, e.owner->name());
        e.reportedBadPose = true;
        pos = Vec3(0.0f);
        rot = Quat(1, 0, 0, 0);
    }
    // On a bad pose these hold the substitute pose at the origin, not the transform's values.
    e.lastPos = pos;
    e.lastRot = rot;
    // The offset is applied in the object's frame: at (5, 0, 0), unrotated, an offset of (0, 1, 0)
    // places the shape at (5, 1, 0).
    o->setWorldTransform(ToBt(pos, rot) * e.shape->offset());
    // Scenery and triggers that no body carries only move when a sync says so (which refreshes
    // their boxes itself): asleep, the step neither recomputes their bounding boxes nor tests
    // them against each other or against sleeping bodies, whose contacts stand as they were.
    if (!e.attached) o->setActivationState(ISLAND_SLEEPING);
    e.object = std::move(o);
    InsertIntoBullet(e);
    if (!e.owner->isTrigger()) WakeAround(*e.object);
}

void PhysicsWorld::Unhome(ColliderEntry& e, bool bodyGoing) {
    if (e.object) {
        // Bodies resting on this collider must wake before it leaves, while its box is still
        // known, or they would stay asleep with their support gone.
        if (!e.owner->isTrigger()) WakeAround(*e.object);
        dynamics_->removeCollisionObject(e.object.get());
        e.object.reset();
    } else if (e.body) {
        // When the whole body is going, only the links are cleared; taking parts out of its
        // compound and recomputing its mass would be wasted.
        if (bodyGoing) {
            e.body = nullptr;
            e.child = -1;
        } else {
            DetachFromBody(e, true);
        }
    }
    e.attached = nullptr;
}

// ---- scenes ----

void PhysicsWorld::DropScene(const Scene& scene) {
    auto inScene = [&scene](const Component* c) { return c && c->gameObject().scene() == &scene; };
    // Collected first and removed afterwards, because RemoveCollider reorders colliders_ while it
    // works.
    std::vector<Collider*> colliders;
    for (ColliderEntry* e : colliders_)
        if (inScene(e->owner)) colliders.push_back(e->owner);
    for (Collider* c : colliders) RemoveCollider(*c);
    std::vector<Rigidbody*> bodies;
    for (BodyEntry* b : bodies_)
        if (inScene(b->owner)) bodies.push_back(b->owner);
    for (Rigidbody* rb : bodies) RemoveBody(*rb);
    // Pairs between objects that carry over stay known, so they do not begin twice.
    std::erase_if(pairs_, [](const auto& kv) { return !kv.second.a || !kv.second.b; });
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        // Neither handle can be null here, since pairs with a dead side were erased just above.
        Collider* a = it->second.a.Get();
        Collider* b = it->second.b.Get();
        if (!a->inWorld() || !b->inWorld()) {
            it = pairs_.erase(it);
        } else {
            ++it;
        }
    }
    events_.clear();

    // A fresh Bullet world for the next scene: no pair caches or solver state
    // from the old one. What carries over is put back as it stood.
    for (ColliderEntry* e : colliders_)
        if (e->object) dynamics_->removeCollisionObject(e->object.get());
    for (BodyEntry* b : bodies_)
        if (b->body->getBroadphaseHandle()) dynamics_->removeRigidBody(b->body.get());
    DestroyBulletWorld();
    CreateBulletWorld();
    for (BodyEntry* b : bodies_) InsertIntoBullet(*b);
    for (ColliderEntry* e : colliders_)
        if (e->object) InsertIntoBullet(*e);
    anySleeping_ = false;
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(ToBt(g));
    // Bullet's setGravity passes the new value only to bodies that are awake, so the settings are
    // applied again to every body.
    for (BodyEntry* b : bodies_) ApplyBodySettings(*b);
}

// Starts from the last step's figures and recounts colliders, bodies and awake bodies now, so
// those three show changes made since that step. Colliders without a place in Bullet are left out,
// and kinematic bodies never count as awake.
PhysicsSystem::Stats PhysicsWorld::stats() const {
    PhysicsSystem::Stats s = last_;
    s.colliders = 0;
    for (const ColliderEntry* e : colliders_)
        if (e->object || e->body) ++s.colliders;
    s.bodies = static_cast<int>(bodies_.size());
    s.awakeBodies = 0;
    for (const BodyEntry* b : bodies_)
        if (!b->owner->isKinematic() && b->body->isActive()) ++s.awakeBodies;
    return s;
}

}  // namespace engine::physics_detail
