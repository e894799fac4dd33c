// Contact and trigger events: after each step, the pairs that touch are
// compared with those that touched before, so each contact begins once.
// Events are gathered first and delivered after, through handles, so a
// callback may destroy, disable or spawn anything.
#include <unordered_map>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Log.h"

namespace engine::physics_detail {

namespace {

// Bullet keeps points up to 2 cm apart in its manifolds; only closer ones touch.
constexpr btScalar kTouchSlop = btScalar(0.005);

}  // namespace

size_t PhysicsWorld::PairKeyHash::operator()(const PairKey& k) const {
    uint64_t h = (static_cast<uint64_t>(k.a) << 32) ^ k.ga;
    h = h * 0x9E3779B97F4A7C15ULL ^ ((static_cast<uint64_t>(k.b) << 32) ^ k.gb);
    return static_cast<size_t>(h ^ (h >> 29));
}

PhysicsWorld::PairKey PhysicsWorld::MakeKey(const Collider& a, const Collider& b) {
    const uint32_t ia = a.SlotIndex(), ib = b.SlotIndex();
    if (ia <= ib) return {ia, a.Generation(), ib, b.Generation()};
    return {ib, b.Generation(), ia, a.Generation()};
}

void PhysicsWorld::ForgetPairs(const Collider& c) {
    if (pairs_.empty()) return;
    const Handle<Collider> h(&c);
    std::erase_if(pairs_, [&h](const auto& kv) { return kv.second.a == h || kv.second.b == h; });
}

Vec3 PhysicsWorld::PreStepVelocityAt(const ColliderEntry& e, const btVector3& point) const {
    const BodyEntry* b = e.attached;
    if (!b) return Vec3(0.0f);
    if (b->owner->isKinematic()) {
        // Bullet derived this step's velocity from how far the transform moved.
        return ToVec3(b->body->getVelocityInLocalPoint(point - b->body->getCenterOfMassPosition()));
    }
    return ToVec3(b->preLinear + b->preAngular.cross(point - b->preStep.getOrigin()));
}

void PhysicsWorld::SweepFastBodies(std::vector<Touch>& touches) {
    // Bullet's own motion clamp only works on convex shapes, and every body
    // here is a compound, so fast steps are swept here: a sphere that fits
    // inside the body runs from where the step began to where it ended, and
    // the body is put back where that sphere first met a solid. The contact
    // begins in this step; the solver answers it in the next.
    int swept = 0;
    for (BodyEntry* b : bodies_) {
        const Rigidbody& rb = *b->owner;
        if (rb.isKinematic_ || rb.collisionDetection_ != CollisionDetectionMode::Continuous)
            continue;
        if (b->sweepRadius <= 0 || b->children.empty()) continue;
        btRigidBody& body = *b->body;
        const btVector3 from = b->preStep.getOrigin();
        const btVector3 to = body.getWorldTransform().getOrigin();
        const btVector3 motion = to - from;
        const btScalar length = motion.length();
        if (!(length > b->sweepRadius) || !IsFinite(motion)) continue;
        ++swept;
        QueryFilter filter;
        filter.ignoreBody = b;
        RaycastHit hit;
        if (!SphereCast(ToVec3(from), b->sweepRadius, ToVec3(motion / length), length, filter,
                        &hit))
            continue;
        ColliderEntry* other = hit.collider ? hit.collider->entry_.get() : nullptr;
        if (!other) continue;
        btTransform placed = body.getWorldTransform();
        placed.setOrigin(from + motion * (btScalar(hit.distance) / length));
        body.setWorldTransform(placed);
        body.setInterpolationWorldTransform(placed);
        dynamics_->updateSingleAabb(&body);
        // The part of the body nearest the point of impact touched.
        const btVector3 point = ToBt(hit.point);
        ColliderEntry* part = b->children.front();
        btScalar best = BT_LARGE_FLOAT;
        for (ColliderEntry* e : b->children) {
            const btScalar d = (e->shape->ClosestPoint(ShapeToWorld(*e), point) - point).length2();
            if (d < best) {
                best = d;
                part = e;
            }
        }
        touches.push_back(Touch{part, other, point, point, ToBt(hit.normal), 0});
    }
    last_.sweptBodies = swept;
}

void PhysicsWorld::QueueBegin(const Touch& t, const PairKey& key) {
    // The event is written from the key's first collider's point of view.
    const bool swapped = t.a->owner->SlotIndex() != key.a;
    const ColliderEntry& a = swapped ? *t.b : *t.a;
    const ColliderEntry& b = swapped ? *t.a : *t.b;
    const btVector3 point = (t.pointOnA + t.pointOnB) * btScalar(0.5);
    PendingEvent ev;
    ev.kind = EventKind::CollisionEnter;
    ev.key = key;
    ev.a = a.owner;
    ev.b = b.owner;
    ev.bodyA = a.attached ? a.attached->owner : nullptr;
    ev.bodyB = b.attached ? b.attached->owner : nullptr;
    ev.point = ToVec3(point);
    ev.normalTowardA = ToVec3(swapped ? -t.normalOnB : t.normalOnB);
    ev.velocityOfBRelA = PreStepVelocityAt(b, point) - PreStepVelocityAt(a, point);
    events_.push_back(ev);
    ++last_.contactsBegun;
}

void PhysicsWorld::CollectEvents(const std::vector<Touch>& swept) {
    last_.contactsBegun = last_.triggersEntered = last_.triggersExited = 0;
    for (auto& kv : pairs_) kv.second.seen = false;

    // ---- solid contacts: the deepest point of each pair of colliders ----
    auto& touching = touching_;
    touching.clear();
    auto consider = [this, &touching](const Touch& t) {
        if (t.a->owner->isTrigger() || t.b->owner->isTrigger() || ExcludedPair(*t.a, *t.b)) return;
        const PairKey key = MakeKey(*t.a->owner, *t.b->owner);
        auto [it, fresh] = touching.try_emplace(key, t);
        if (!fresh && t.distance < it->second.distance) it->second = t;
    };
    // Triggers are told from the same manifolds the step filled: a trigger touches what its
    // shape overlaps (contact distance 0 or less), with no second collision test.
    auto& triggerTouches = triggerTouches_;
    triggerTouches.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > kTouchSlop) continue;
            ColliderEntry* a = EntryAt(o0, pt.m_index0);
            ColliderEntry* b = EntryAt(o1, pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->owner->isTrigger() || b->owner->isTrigger()) {
                if (pt.getDistance() > 0) continue;
                bool known = false;
                for (const auto& [x, y] : triggerTouches)
                    if ((x == a && y == b) || (x == b && y == a)) known = true;
                if (!known) triggerTouches.emplace_back(a, b);
                continue;
            }
            consider(Touch{a, b, pt.getPositionWorldOnA(), pt.getPositionWorldOnB(),
                           pt.m_normalWorldOnB, pt.getDistance()});
        }
    }
    for (const Touch& t : swept) consider(t);
    for (const auto& [key, t] : touching) {
        auto [it, fresh] = pairs_.try_emplace(key);
        it->second.seen = true;
        if (!fresh) continue;
        it->second.a = t.a->owner;
        it->second.b = t.b->owner;
        it->second.trigger = false;
        QueueBegin(t, key);
    }

    // ---- triggers ----
    for (const auto& [fa, fb] : triggerTouches) {
        if (ExcludedPair(*fa, *fb)) continue;
        const PairKey key = MakeKey(*fa->owner, *fb->owner);
        auto [it, fresh] = pairs_.try_emplace(key);
        it->second.seen = true;
        if (!fresh) continue;
        it->second.a = fa->owner;
        it->second.b = fb->owner;
        it->second.trigger = true;
        PendingEvent ev;
        ev.kind = EventKind::TriggerEnter;
        ev.key = key;
        ev.a = fa->owner;
        ev.b = fb->owner;
        ev.bodyA = fa->attached ? fa->attached->owner : nullptr;
        ev.bodyB = fb->attached ? fb->attached->owner : nullptr;
        events_.push_back(ev);
        ++last_.triggersEntered;
    }

    // ---- pairs that stopped touching ----
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        PairRecord& r = it->second;
        if (r.seen) {
            ++it;
            continue;
        }
        Collider* a = r.a.Get();
        Collider* b = r.b.Get();
        if (r.trigger && a && b && a->inWorld() && b->inWorld()) {
            PendingEvent ev;
            ev.kind = EventKind::TriggerExit;
            ev.key = it->first;
            ev.a = r.a;
            ev.b = r.b;
            events_.push_back(ev);
            ++last_.triggersExited;
        }
        it = pairs_.erase(it);
    }
}

void PhysicsWorld::DispatchEvents() {
    if (dispatching_ || events_.empty()) return;
    dispatching_ = true;
    std::vector<PendingEvent>& events = delivering_;
    events.swap(events_);
    events_.clear();
    // Both sides of a contact hear of it, even when the first switched its
    // collider off in its callback (a bullet that disables itself on impact);
    // only a destroyed collider or an inactive receiver ends the delivery.
    auto live = [](const PendingEvent& ev) { return ev.a.Get() && ev.b.Get(); };
    for (const PendingEvent& ev : events) {
        if (!live(ev)) continue;
        Deliver(ev, true);
        if (!live(ev)) continue;
        Deliver(ev, false);
    }
    events.clear();
    dispatching_ = false;
}

void PhysicsWorld::Deliver(const PendingEvent& ev, bool toA) {
    Collider* self = (toA ? ev.a : ev.b).Get();
    Collider* other = (toA ? ev.b : ev.a).Get();
    if (!self || !other) return;

    // The collider's own object hears it, and so does the object of the body
    // it is part of, the way phone engines tell a body about its child colliders.
    std::vector<Handle<Component>> receivers;
    auto collect = [&receivers](GameObject& g) {
        if (!g.activeInHierarchy()) return;
        for (const auto& c : g.components()) receivers.emplace_back(c.get());
    };
    GameObject& own = self->gameObject();
    collect(own);
    Rigidbody* ownBody = (toA ? ev.bodyA : ev.bodyB).Get();
    if (!ownBody) ownBody = self->attachedRigidbody();
    if (ownBody && &ownBody->gameObject() != &own) collect(ownBody->gameObject());

    Collision collision;
    if (ev.kind == EventKind::CollisionEnter) {
        collision.point = ev.point;
        collision.normal = toA ? ev.normalTowardA : -ev.normalTowardA;
        collision.relativeVelocity = toA ? ev.velocityOfBRelA : -ev.velocityOfBRelA;
    }
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        if (!c) continue;
        // Re-read both sides: an earlier receiver may have destroyed either.
        self = (toA ? ev.a : ev.b).Get();
        other = (toA ? ev.b : ev.a).Get();
        if (!self || !other) return;
        if (!c->gameObject().activeInHierarchy()) continue;
        switch (ev.kind) {
            case EventKind::TriggerEnter:
                c->OnTriggerEnter(*other);
                break;
            case EventKind::TriggerExit:
                c->OnTriggerExit(*other);
                break;
            case EventKind::CollisionEnter:
                collision.collider = other;
                collision.gameObject = &other->gameObject();
                collision.rigidbody = (toA ? ev.bodyB : ev.bodyA).Get();
                collision.thisCollider = self;
                c->OnCollisionEnter(collision);
                break;
        }
    }
}

}  // namespace engine::physics_detail
