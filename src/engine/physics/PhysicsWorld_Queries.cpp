// Scene queries on Bullet's broadphase: rays, sphere sweeps and exact sphere
// overlaps, filtered by layer mask and trigger flag per collider (a body's
// parts can sit on different layers, so the filter looks past the body).
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {

// A ray that starts inside a solid shape does not hit it. A triangle mesh has
// no inside: only a start on its surface (almost no distance) is skipped.
constexpr btScalar kStartInside = btScalar(1e-5);

RaycastHit MakeHit(const ColliderEntry& e, const btVector3& point, const btVector3& normal,
                   float distance) {
    // Needs an entry whose `owner` is set, since it is dereferenced here. `rigidbody` stays null
    // for a collider attached to no body.
    RaycastHit h;
    h.collider = e.owner;
    h.gameObject = &e.owner->gameObject();
    h.rigidbody = e.attached ? e.attached->owner : nullptr;
    h.point = ToVec3(point);
    const btScalar len = normal.length();
    // A normal shorter than 1e-6 comes out as zero instead of being divided by almost nothing, so
    // users of a hit must be ready for a zero normal.
    h.normal = len > btScalar(1e-6) ? ToVec3(normal / len) : Vec3(0.0f);
    h.distance = distance;
    return h;
}

// A ray walked through the broadphase by hand: boxes, spheres and capsules are answered exactly
// by their shapes, meshes by Bullet's own ray test against that one shape. The rules are those of
// every query here: a solid the ray starts inside is not hit, triggers only when asked.
struct RayWalk {
    RayWalk(const QueryFilter& f, const btVector3& from, const btVector3& to, float length,
            bool all, bool backfaces)
        : filter(f), from(from), to(to), length(length), all(all), backfaces(backfaces) {}

    // Where along the ray (0 at `from`, 1 at `to`) it enters the box, when it does before
    // `limit`.
    bool EntersBox(const btVector3& lo, const btVector3& hi, btScalar limit, btScalar& enter) const {
        const btVector3 d = to - from;
        btScalar t0 = 0, t1 = limit;
        for (int k = 0; k < 3; ++k) {
            if (std::abs(d[k]) < btScalar(1e-12)) {
                if (from[k] < lo[k] || from[k] > hi[k]) return false;
                continue;
            }
            const btScalar inv = 1 / d[k];
            btScalar a = (lo[k] - from[k]) * inv, b = (hi[k] - from[k]) * inv;
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            if (t0 > t1) return false;
        }
        enter = t0;
        return true;
    }

    // The broadphase's tree walked nearest box first; a closest-hit ray stops looking past the
    // nearest hit so far, which Bullet's own walk does not. Each box is tested once, when its
    // parent is opened; a box waiting on the stack is dropped once a nearer hit than its entry
    // turns up.
    void Walk(const btDbvtNode* root, std::vector<std::pair<const btDbvtNode*, btScalar>>& stack) {
        btScalar enter;
        if (!root || !EntersBox(root->volume.Mins(), root->volume.Maxs(), 1, enter)) return;
        stack.clear();
        stack.emplace_back(root, enter);
        while (!stack.empty()) {
            const auto [n, at] = stack.back();
            stack.pop_back();
            const btScalar limit = all ? btScalar(1) : best;
            if (at > limit) continue;
            if (n->isleaf()) {
                process(static_cast<const btBroadphaseProxy*>(n->data));
                continue;
            }
            btScalar e0 = 0, e1 = 0;
            const bool in0 = EntersBox(n->childs[0]->volume.Mins(), n->childs[0]->volume.Maxs(), limit, e0);
            const bool in1 = EntersBox(n->childs[1]->volume.Mins(), n->childs[1]->volume.Maxs(), limit, e1);
            // The nearer child goes on top, to be looked at first.
            if (in0 && in1 && e1 < e0) {
                stack.emplace_back(n->childs[0], e0);
                stack.emplace_back(n->childs[1], e1);
            } else {
                if (in1) stack.emplace_back(n->childs[1], e1);
                if (in0) stack.emplace_back(n->childs[0], e0);
            }
        }
    }

    bool process(const btBroadphaseProxy* proxy) {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (ColliderEntry* e = PhysicsWorld::StandaloneEntry(o)) {
            if (PhysicsWorld::Accepts(*e, filter)) Test(*e, o, o->getWorldTransform());
        } else if (BodyEntry* b = PhysicsWorld::BodyOf(o)) {
            if (b == filter.ignoreBody) return true;
            for (ColliderEntry* part : b->children)
                if (PhysicsWorld::Accepts(*part, filter))
                    Test(*part, o, PhysicsWorld::ShapeToWorld(*part));
        }
        return true;
    }

    // Bullet's answer for one mesh: the nearest crossing, past a start on the surface.
    struct MeshRay : btCollisionWorld::RayResultCallback {
        MeshRay(const ColliderShape& s, const btTransform& w, const btVector3& from)
            : shape(s), world(w), from(from) {}
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                                 bool normalInWorldSpace) override {
            if (r.m_hitFraction < kStartInside && shape.OverlapsSphere(world, from, 0))
                return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() *
                                              r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
        const ColliderShape& shape;
        const btTransform& world;
        btVector3 from;
        btVector3 normal{0, 0, 0};
    };

    void Test(ColliderEntry& e, btCollisionObject* o, const btTransform& shapeToWorld) {
        const ColliderShape& shape = *e.shape;
        btScalar fraction = 1;
        btVector3 normal(0, 0, 0);
        switch (shape.Ray(shapeToWorld, from, to, fraction, normal)) {
            case ColliderShape::RayAnswer::Miss:
            case ColliderShape::RayAnswer::StartsInside:
                return;
            case ColliderShape::RayAnswer::Hit:
                break;
            case ColliderShape::RayAnswer::Unknown: {
                if (shape.kind() != ShapeKind::TriangleMesh &&
                    shape.OverlapsSphere(shapeToWorld, from, 0))
                    return;
                MeshRay one(shape, shapeToWorld, from);
                if (!all) one.m_closestHitFraction = best;
                if (!backfaces) one.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                                btTransform(btQuaternion::getIdentity(), to), o,
                                                &shape.shape(), shapeToWorld, one);
                if (!one.hasHit()) return;
                fraction = one.m_closestHitFraction;
                normal = one.normal;
                break;
            }
        }
        if (!(fraction < (all ? btScalar(1) : best))) return;
        const RaycastHit hit = MakeHit(e, from.lerp(to, fraction), normal, fraction * length);
        if (all) {
            auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) {
                return h.collider == hit.collider;
            });
            if (same == hits.end()) {
                hits.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
            return;
        }
        best = fraction;
        closest = hit;
    }

    const QueryFilter& filter;
    btVector3 from, to;
    float length;
    bool all;
    bool backfaces;
    btScalar best = 1;
    RaycastHit closest;
    std::vector<RaycastHit> hits;
};

// Keeps only the nearest blocking hit, shrinking the sweep with each accepted result as the ray
// does in its nearest mode.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const QueryFilter& f, const btVector3& from, float radius, float length)
        : filter(f), from(from), radius(radius), length(length) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                       filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorld::EntryAt(r.m_hitCollisionObject, part);
        if (!e || !PhysicsWorld::Accepts(*e, filter)) return m_closestHitFraction;
        // What the sphere already overlaps where it starts is not in its way.
        if (e->shape->OverlapsSphere(PhysicsWorld::ShapeToWorld(*e), from, radius))
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name, `m_hitPointLocal` is in world space here. The distance is how far the
        // sphere's centre travels before contact, not the distance to the contact point.
        closest = MakeHit(*e, r.m_hitPointLocal, normal, r.m_hitFraction * length);
        found = true;
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    btVector3 from;
    btScalar radius;
    float length;
    bool found = false;
    RaycastHit closest;
};

}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit* closest,
                           std::vector<RaycastHit>* all) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    RayWalk cb(filter, from, to, maxDistance, all != nullptr, hitBackfaces);
    // Both of the broadphase's trees: what moves and what has stood still for a while.
    cb.Walk(broadphase_->m_sets[0].m_root, rayStack_);
    cb.Walk(broadphase_->m_sets[1].m_root, rayStack_);
    if (all) {
        std::sort(cb.hits.begin(), cb.hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        const bool any = !cb.hits.empty();
        if (closest && any) *closest = cb.hits.front();
        *all = std::move(cb.hits);
        return any;
    }
    if (!cb.closest.collider) return false;
    if (closest) *closest = cb.closest;
    return true;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, const QueryFilter& filter, RaycastHit* hit) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    btSphereShape sphere(radius);
    SweepCollector cb(filter, from, radius, maxDistance);
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    // A sphere looks the same in any orientation, so both ends of the sweep use the identity
    // rotation.
    const btQuaternion q = btQuaternion::getIdentity();
    dynamics_->convexSweepTest(&sphere, btTransform(q, from), btTransform(q, to), cb, 0);
    if (!cb.found) return false;
    if (hit) *hit = cb.closest;
    return true;
}

// `out` and `any` are both optional. Matches are appended to `out` without clearing it; when `out`
// is null, the search ends at the first match.
void PhysicsWorld::OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter,
                                 std::vector<Collider*>* out, bool* any) {
    struct Gather : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*> objects;
        bool process(const btBroadphaseProxy* p) override {
            objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
            return true;
        }
    } gather;
    const btVector3 c = ToBt(center);
    const btVector3 ext(radius, radius, radius);
    // The box only yields candidates: for radius 1 its corner is about 1.73 from the centre, so
    // each collider still needs the exact test.
    broadphase_->aabbTest(c - ext, c + ext, gather);
    // Reset before the loop, so that an empty result and every early return leave a valid answer.
    if (any) *any = false;
    auto test = [&](ColliderEntry& e) {
        if (!Accepts(e, filter) || !e.shape->OverlapsSphere(ShapeToWorld(e), c, radius))
            return false;
        if (out) out->push_back(e.owner);
        if (any) *any = true;
        return true;
    };
    for (const btCollisionObject* o : gather.objects) {
        if (ColliderEntry* e = StandaloneEntry(o)) {
            if (test(*e) && !out) return;
        } else if (BodyEntry* b = BodyOf(o)) {
            // Skips all parts of the ignored body at once.
            if (b == filter.ignoreBody) continue;
            for (ColliderEntry* part : b->children)
                if (test(*part) && !out) return;
        }
    }
}

}  // namespace engine::physics_detail
