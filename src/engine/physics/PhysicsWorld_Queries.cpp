// Scene queries on Bullet's broadphase: rays, sphere sweeps and exact sphere
// overlaps, filtered by layer mask and trigger flag per collider (a body's
// parts can sit on different layers, so the filter looks past the body).
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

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

// Works in two modes: nearest hit only, or one hit per collider along the whole ray. A result that
// is turned down returns the old `m_closestHitFraction`, so it does not shorten the ray and hide
// what lies behind it.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const QueryFilter& f, const btVector3& from, const btVector3& to, float length,
                 bool all)
        : filter(f), from(from), to(to), length(length), all(all) {}
    // Coarse test on the whole collision object before its shape is examined. The test per
    // collider has to wait for `addSingleResult`, where the part that was hit is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PhysicsWorld::MayAccept(static_cast<const btCollisionObject*>(proxy->m_clientObject),
                                       filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        // For a convex child of a compound, Bullet passes the child index in `m_triangleIndex`;
        // this leads from a body back to one collider. Without shape info the part is -1.
        const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* e = PhysicsWorld::EntryAt(r.m_collisionObject, part);
        if (!e || !PhysicsWorld::Accepts(*e, filter)) return m_closestHitFraction;
        // The limit is compared with a fraction of the ray, not a length: on a ray of 100 units,
        // 1e-5 covers the first 0.001 units.
        const bool solidInside =
            e->shape->kind() != ShapeKind::TriangleMesh || r.m_hitFraction < kStartInside;
        // Radius 0 turns the overlap test into a test of the start point itself.
        if (solidInside && e->shape->OverlapsSphere(PhysicsWorld::ShapeToWorld(*e), from, 0))
            return m_closestHitFraction;
        // Only the rotation is applied to a local normal; a direction must not pick up the
        // object's translation.
        const btVector3 normal =
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const btVector3 point = from.lerp(to, r.m_hitFraction);
        const RaycastHit hit = MakeHit(*e, point, normal, r.m_hitFraction * length);
        if (all) {
            // A ray can cross many triangles of one mesh, in no promised order. Each collider
            // keeps a single entry, replaced when a nearer crossing turns up.
            auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) {
                return h.collider == hit.collider;
            });
            if (same == hits.end()) {
                hits.push_back(hit);
            } else if (hit.distance < same->distance) {
                *same = hit;
            }
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;  // keep going: every crossing counts
        }
        // Lowering the fraction makes Bullet drop anything farther away, so the last hit stored in
        // `closest` is the nearest one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        closest = hit;
        return r.m_hitFraction;
    }
    // Held by reference: the caller's filter must outlive the collector, which it does for the
    // length of one query.
    const QueryFilter& filter;
    btVector3 from, to;
    float length;
    bool all;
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

// `direction` should have unit length, because distances are reported as fraction × `maxDistance`:
// a hit at fraction 0.25 with `maxDistance` 20 reports 5. A non-null `all` selects the mode that
// gathers every collider.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           const QueryFilter& filter, RaycastHit* closest,
                           std::vector<RaycastHit>* all) {
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + direction * maxDistance);
    RayCollector cb(filter, from, to, maxDistance, all != nullptr);
    // Bullet's own groups are left wide open; `needsCollision` and `Accepts` do the choosing.
    cb.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
    cb.m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    if (!hitBackfaces) cb.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    dynamics_->rayTest(from, to, cb);
    if (all) {
        // Hits arrive in the order Bullet visits objects, so they must be sorted before the front
        // one can serve as the nearest.
        std::sort(cb.hits.begin(), cb.hits.end(),
                  [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        const bool any = !cb.hits.empty();
        // Copied before the move below empties `cb.hits`. On a miss `*closest` is left untouched,
        // while `*all` is replaced by an empty list.
        if (closest && any) *closest = cb.hits.front();
        *all = std::move(cb.hits);
        return any;
    }
    // A null collider marks a miss in this mode.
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
