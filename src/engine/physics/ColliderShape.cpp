// Shape construction with margins that suit small objects, and the exact
// sphere tests behind OverlapSphere, sphere casts and the sweep of fast bodies.
#include "engine/physics/ColliderShape.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <algorithm>

namespace engine::physics_detail {

namespace {

// Floor for half extents and radii. A box flat on one axis is allowed to reach Box(), and this
// keeps its thickness, volume and inscribed radius above zero, so later divisions by a radius or
// by a sum of volumes have something to work with.
constexpr btScalar kMinSize = btScalar(1e-4);
constexpr btScalar kPi = btScalar(3.14159265358979323846);
// Bullet's default margin (4 cm) would swallow a bullet-sized box entirely.
btScalar MarginFor(btScalar smallestHalfExtent) {
    // A fifth of the smallest half extent, held between 0.1 mm and 4 cm: a half extent of 0.05
    // gives 0.01, and 0.2 or more gives 0.04. The lower bound equals kMinSize, so after Box() has
    // raised its sizes the margin can't exceed the half extent it came from.
    return std::clamp(smallestHalfExtent * btScalar(0.2), btScalar(1e-4), btScalar(0.04));
}

btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b,
                            const btVector3& c) {
    // Finds which region of the triangle p projects into, testing corners and edges before the
    // face. The dot products d1 to d6 are shared between the tests, and the later tests rely on
    // the earlier ones having returned, so the order matters.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const btScalar vc = d1 * d4 - d3 * d2;
    // p lies beyond edge ab and between its ends, so the answer is p's projection on that edge.
    // With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 is 4 and d3 is -12, which
    // gives 4 / 16 = 0.25 and the point (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const btScalar vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const btScalar va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Only the face is left. va, vb and vc are the unscaled weights of a, b and c; dividing by
    // their sum makes them add up to 1, so a's weight need not be written out.
    const btScalar denom = 1 / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Stops looking once one triangle is within reach; Bullet cannot break out of the walk.
struct SphereTriangleProbe : btTriangleCallback {
    // In the mesh's own frame, the same one Bullet hands the triangles over in.
    btVector3 center;
    btScalar radius2;
    bool hit = false;
    void processTriangle(btVector3* t, int, int) override {
        if (hit) return;
        // Compares squared lengths to spare a square root; a sphere that just touches counts as a
        // hit.
        if ((ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2) hit = true;
    }
};

}  // namespace

// Members are destroyed in reverse order of declaration: shape_ first, then the meshData_ it
// points into, then the index and vertex arrays behind that. Keep that order in the header.
ColliderShape::~ColliderShape() = default;

std::unique_ptr<ColliderShape> ColliderShape::Box(const btVector3& center,
                                                  const btVector3& halfExtents) {
    // The constructor is private, which std::make_unique can't call.
    std::unique_ptr<ColliderShape> s(new ColliderShape());
    s->kind_ = ShapeKind::Box;
    // The centre goes into the offset only. The geometry stays centred on its own origin, and the
    // box, sphere and capsule queries below count on that.
    s->offset_.setOrigin(center);
    const btVector3 h(std::max(halfExtents.x(), kMinSize), std::max(halfExtents.y(), kMinSize),
                      std::max(halfExtents.z(), kMinSize));
    s->halfExtents_ = h;
    auto box = std::make_unique<btBoxShape>(h);
    // A Bullet box keeps its margin inside the half extents, so this changes how rounded the
    // contact is, not how big the box is.
    box->setMargin(MarginFor(std::min({h.x(), h.y(), h.z()})));
    s->shape_ = std::move(box);
    s->volume_ = 8 * h.x() * h.y() * h.z();
    s->inscribed_ = std::min({h.x(), h.y(), h.z()});
    return s;
}

std::unique_ptr<ColliderShape> ColliderShape::Sphere(const btVector3& center, btScalar radius) {
    std::unique_ptr<ColliderShape> s(new ColliderShape());
    s->kind_ = ShapeKind::Sphere;
    s->offset_.setOrigin(center);
    s->radius_ = std::max(radius, kMinSize);
    s->halfExtents_ = btVector3(s->radius_, s->radius_, s->radius_);
    s->shape_ = std::make_unique<btSphereShape>(s->radius_);
    s->volume_ = 4 * kPi / 3 * s->radius_ * s->radius_ * s->radius_;
    s->inscribed_ = s->radius_;
    return s;
}

std::unique_ptr<ColliderShape> ColliderShape::Capsule(const btVector3& center, btScalar radius,
                                                      btScalar halfHeight, int axis) {
    std::unique_ptr<ColliderShape> s(new ColliderShape());
    s->kind_ = ShapeKind::Capsule;
    s->offset_.setOrigin(center);
    s->radius_ = std::max(radius, kMinSize);
    // A negative straight part becomes zero, which leaves a sphere.
    s->halfHeight_ = std::max(halfHeight, btScalar(0));
    // axis_ is used as a vector index from here on, so it must stay within 0 to 2.
    s->axis_ = std::clamp(axis, 0, 2);
    // Bullet's capsule height is the straight part alone. Radius 0.5 and half height 0.5 pass a
    // height of 1, for a capsule 2 m from end to end.
    const btScalar r = s->radius_, hh = s->halfHeight_;
    switch (s->axis_) {
        case 0:
            s->shape_ = std::make_unique<btCapsuleShapeX>(r, 2 * hh);
            break;
        case 2:
            s->shape_ = std::make_unique<btCapsuleShapeZ>(r, 2 * hh);
            break;
        default:
            s->shape_ = std::make_unique<btCapsuleShape>(r, 2 * hh);
            break;
    }
    s->halfExtents_ = btVector3(r, r, r);
    s->halfExtents_[s->axis_] = r + hh;
    s->volume_ = kPi * r * r * (2 * hh) + 4 * kPi / 3 * r * r * r;
    s->inscribed_ = r;
    return s;
}

std::unique_ptr<ColliderShape> ColliderShape::Mesh(std::vector<btVector3> vertices,
                                                   std::vector<int> indices, bool convex) {
    if (indices.size() < 3 || vertices.empty()) return nullptr;
    std::unique_ptr<ColliderShape> s(new ColliderShape());
    s->kind_ = convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh;
    // Moved into the members before any pointer is taken: the triangle array below refers to this
    // storage rather than copying it, so neither vector may be resized afterwards.
    s->vertices_ = std::move(vertices);
    s->indices_ = std::move(indices);
    if (convex) {
        // The hull is built from the points alone and copies them; the indices play no part. The
        // stride is that of btVector3, which carries a fourth, padding scalar.
        auto hull = std::make_unique<btConvexHullShape>(
            reinterpret_cast<const btScalar*>(s->vertices_.data()),
            static_cast<int>(s->vertices_.size()), sizeof(btVector3));
        hull->optimizeConvexHull();
        // A hull's margin grows it outwards; keep the growth small.
        hull->setMargin(btScalar(0.004));
        s->shape_ = std::move(hull);
    } else {
        // The division drops one or two leftover indices: 7 of them make 2 triangles.
        s->meshData_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(s->indices_.size() / 3), s->indices_.data(),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(s->vertices_.size()),
            reinterpret_cast<btScalar*>(s->vertices_.data()), static_cast<int>(sizeof(btVector3)));
        // The shape keeps a plain pointer to meshData_ and does not own it. The flag turns on
        // Bullet's quantized bounding boxes for the tree.
        s->shape_ = std::make_unique<btBvhTriangleMeshShape>(s->meshData_.get(), true);
    }
    s->ComputeBounds();
    return s;
}

void ColliderShape::ComputeBounds() {
    // Starts inside out, so the first vertex sets both corners. Mesh() has already turned away an
    // empty vertex list.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (const btVector3& v : vertices_) {
        lo.setMin(v);
        hi.setMax(v);
    }
    localCenter_ = (lo + hi) * btScalar(0.5);
    const btVector3 h = (hi - lo) * btScalar(0.5);
    halfExtents_ =
        btVector3(std::max(h.x(), kMinSize), std::max(h.y(), kMinSize), std::max(h.z(), kMinSize));
    // For meshes the volume and inscribed radius are those of the bounding box, not of the surface
    // itself.
    volume_ = 8 * halfExtents_.x() * halfExtents_.y() * halfExtents_.z();
    inscribed_ = std::min({halfExtents_.x(), halfExtents_.y(), halfExtents_.z()});
}

btVector3 ColliderShape::LocalInertia(btScalar mass) const {
    if (kind_ == ShapeKind::Sphere) {
        const btScalar i = btScalar(0.4) * mass * radius_ * radius_;
        return {i, i, i};
    }
    // Everything else as its bounding box, the way Bullet approximates capsules too.
    const btVector3& h = halfExtents_;
    // The solid box formula in half extents, hence a third of the mass rather than a twelfth. Mass
    // 3 with half extents (1, 2, 3) gives (13, 10, 5). The values are about the middle of the box,
    // which for a mesh is localCenter().
    return btVector3(h.y() * h.y() + h.z() * h.z(), h.x() * h.x() + h.z() * h.z(),
                     h.x() * h.x() + h.y() * h.y()) *
           (mass / 3);
}

btVector3 ColliderShape::localCenter() const {
    return localCenter_;
}

btVector3 ColliderShape::ClosestPoint(const btTransform& shapeToWorld,
                                      const btVector3& world) const {
    // invXform undoes the rotation by its transpose, so shapeToWorld must hold rotation and
    // translation only; scale is already in the sizes.
    const btVector3 p = shapeToWorld.invXform(world);
    // Kept as it is when p is inside, so a contained point answers with itself.
    btVector3 q = p;
    switch (kind_) {
        case ShapeKind::Sphere:
            if (p.length2() > radius_ * radius_) q = p.normalized() * radius_;
            break;
        case ShapeKind::Capsule: {
            btVector3 axisPoint(0, 0, 0);
            // The nearest point on the middle segment turns the capsule into a sphere around that
            // point.
            axisPoint[axis_] = std::clamp(p[axis_], -halfHeight_, halfHeight_);
            const btVector3 d = p - axisPoint;
            if (d.length2() > radius_ * radius_) q = axisPoint + d.normalized() * radius_;
            break;
        }
        default: {
            const btVector3 c = kind_ == ShapeKind::Box ? btVector3(0, 0, 0) : localCenter_;
            const btVector3& h = halfExtents_;
            q = btVector3(std::clamp(p.x(), c.x() - h.x(), c.x() + h.x()),
                          std::clamp(p.y(), c.y() - h.y(), c.y() + h.y()),
                          std::clamp(p.z(), c.z() - h.z(), c.z() + h.z()));
            break;
        }
    }
    return shapeToWorld(q);
}

bool ColliderShape::OverlapsSphere(const btTransform& shapeToWorld, const btVector3& center,
                                   btScalar radius) const {
    const btVector3 p = shapeToWorld.invXform(center);
    // A negative radius is treated as zero, a plain point test.
    const btScalar r = std::max(radius, btScalar(0));
    switch (kind_) {
        case ShapeKind::Sphere:
            return p.length2() <= (r + radius_) * (r + radius_);
        case ShapeKind::Box: {
            const btVector3& h = halfExtents_;
            // Clamping gives the box's nearest point to p, or p itself when the centre is inside;
            // the distance is then zero and the test passes for any radius.
            const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                              std::clamp(p.z(), -h.z(), h.z()));
            return (p - q).length2() <= r * r;
        }
        case ShapeKind::Capsule: {
            btVector3 q(0, 0, 0);
            q[axis_] = std::clamp(p[axis_], -halfHeight_, halfHeight_);
            return (p - q).length2() <= (r + radius_) * (r + radius_);
        }
        case ShapeKind::ConvexMesh: {
            btSphereShape probe(std::max(r, kMinSize));
            btVoronoiSimplexSolver simplex;
            // Plain GJK measures only separated shapes; this solver supplies the depth once they
            // overlap, which comes back as a negative distance.
            btGjkEpaPenetrationDepthSolver depth;
            btGjkPairDetector gjk(&probe, static_cast<const btConvexShape*>(shape_.get()), &simplex,
                                  &depth);
            btDiscreteCollisionDetectorInterface::ClosestPointInput in;
            // Both transforms are in world space here, so the probe takes `center` and not the
            // local p.
            in.m_transformA = btTransform(btQuaternion::getIdentity(), center);
            in.m_transformB = shapeToWorld;
            btPointCollector out;
            gjk.getClosestPoints(in, out, nullptr);
            return out.m_hasResult && out.m_distance <= 0;
        }
        case ShapeKind::TriangleMesh: {
            SphereTriangleProbe probe;
            // Tests the surface only: a sphere wholly inside a closed mesh that reaches no
            // triangle is not an overlap.
            probe.center = p;
            probe.radius2 = r * r;
            const btVector3 ext(r, r, r);
            static_cast<const btBvhTriangleMeshShape*>(shape_.get())
                ->processAllTriangles(&probe, p - ext, p + ext);
            return probe.hit;
        }
    }
    return false;
}

namespace {

// The first crossing of the ray p + t d (t in [0, 1)) into a sphere of radius r about c, when the
// ray starts outside it.
bool RaySphere(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r,
               btScalar& t) {
    // Solves |m + t d|² = r² with the halved linear term. For p = (-3,0,0), d = (4,0,0), c at the
    // origin and r = 1: a = 16, b = -12, disc = 16, so t = 8 / 16 = 0.5, at x = -1.
    const btVector3 m = p - c;
    const btScalar a = d.length2();
    // Written as a negation so that NaN is turned away along with a ray of no length.
    if (!(a > 0)) return false;
    const btScalar b = m.dot(d);
    const btScalar disc = b * b - a * (m.length2() - r * r);
    if (disc < 0) return false;
    t = (-b - std::sqrt(disc)) / a;
    // t has been written even when this is false, so callers read it only on true. A touch exactly
    // at the ray's end is a miss.
    return t >= 0 && t < 1;
}

}  // namespace

ColliderShape::RayAnswer ColliderShape::Ray(const btTransform& shapeToWorld, const btVector3& from,
                                            const btVector3& to, btScalar& fraction,
                                            btVector3& normal) const {
    const btVector3 p = shapeToWorld.invXform(from);
    // Not normalized, so the t values below are already fractions of the ray from 0 to 1.
    // `fraction` and `normal` are written only when the answer is Hit.
    const btVector3 d = shapeToWorld.invXform(to) - p;
    btVector3 local(0, 0, 0);
    switch (kind_) {
        case ShapeKind::Box: {
            const btVector3& h = halfExtents_;
            if (std::abs(p.x()) <= h.x() && std::abs(p.y()) <= h.y() && std::abs(p.z()) <= h.z())
                return RayAnswer::StartsInside;
            // Cuts the ray by the box's three pairs of planes; it is inside between the latest
            // entry and the earliest exit. With half extents of 1, p = (-3,0.5,0) and d = (4,0,0),
            // x gives 0.5 to 1 and the ray enters at 0.5.
            btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
            int axis = -1;
            for (int k = 0; k < 3; ++k) {
                // Parallel to this pair of planes: either outside them for good or not limited by
                // them. Dividing would blow up.
                if (std::abs(d[k]) < btScalar(1e-12)) {
                    if (std::abs(p[k]) > h[k]) return RayAnswer::Miss;
                    continue;
                }
                btScalar t0 = (-h[k] - p[k]) / d[k], t1 = (h[k] - p[k]) / d[k];
                if (t0 > t1) std::swap(t0, t1);
                if (t0 > enter) {
                    enter = t0;
                    // The last planes entered hold the face that is hit, so this axis gives the
                    // normal.
                    axis = k;
                }
                leave = std::min(leave, t1);
            }
            if (axis < 0 || enter > leave || enter < 0 || !(enter < 1)) return RayAnswer::Miss;
            fraction = enter;
            // The normal faces back against the ray's direction on that axis.
            local[axis] = d[axis] > 0 ? -1 : 1;
            break;
        }
        case ShapeKind::Sphere: {
            if (p.length2() <= radius_ * radius_) return RayAnswer::StartsInside;
            btScalar t;
            if (!RaySphere(p, d, btVector3(0, 0, 0), radius_, t)) return RayAnswer::Miss;
            fraction = t;
            local = (p + d * t) / radius_;
            break;
        }
        case ShapeKind::Capsule: {
            const int ax = axis_;
            const btScalar hh = halfHeight_, r = radius_;
            btVector3 onAxis(0, 0, 0);
            onAxis[ax] = std::clamp(p[ax], -hh, hh);
            if ((p - onAxis).length2() <= r * r) return RayAnswer::StartsInside;
            // The way in is the earliest of the side's and the two end spheres'.
            btScalar best = BT_LARGE_FLOAT;
            // Dropping the axis component reduces the side to a circle of radius r in the plane
            // across it.
            btVector3 pp = p, dp = d;
            pp[ax] = 0;
            dp[ax] = 0;
            const btScalar a = dp.length2();
            // A ray along the axis can't cross the side and is left to the end spheres.
            if (a > btScalar(1e-12)) {
                const btScalar b = pp.dot(dp);
                const btScalar disc = b * b - a * (pp.length2() - r * r);
                if (disc >= 0) {
                    const btScalar t = (-b - std::sqrt(disc)) / a;
                    // The circle stands for an endless cylinder; a crossing past the straight part
                    // belongs to a cap.
                    if (t >= 0 && t < 1 && std::abs(p[ax] + d[ax] * t) <= hh) {
                        best = t;
                        local = (pp + dp * t) / r;
                    }
                }
            }
            for (const btScalar end : {-hh, hh}) {
                btVector3 c(0, 0, 0);
                c[ax] = end;
                btScalar t;
                // Whole spheres are tested, though half of each is buried in the capsule. A ray
                // reaching a buried half has come in elsewhere earlier, so taking the smallest t
                // discards it.
                if (RaySphere(p, d, c, r, t) && t < best) {
                    best = t;
                    local = (p + d * t - c) / r;
                }
            }
            if (!(best < 1)) return RayAnswer::Miss;
            fraction = best;
            break;
        }
        default:
            return RayAnswer::Unknown;
    }
    // A direction takes the rotation without the translation, and keeps its unit length.
    normal = shapeToWorld.getBasis() * local;
    return RayAnswer::Hit;
}

}  // namespace engine::physics_detail
