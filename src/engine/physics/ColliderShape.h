// One collider's Bullet shape at its current scale, plus the exact geometry
// the queries need (Bullet's own overlap lists compare bounding boxes only).
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

namespace engine::physics_detail {

enum class ShapeKind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

class ColliderShape {
public:
    // All sizes in metres, already multiplied by the object's scale. `center`
    // is the shape's origin in its object's frame (rotation applies, scale does not).
    static std::unique_ptr<ColliderShape> Box(const btVector3& center,
                                              const btVector3& halfExtents);
    static std::unique_ptr<ColliderShape> Sphere(const btVector3& center, btScalar radius);
    // `halfHeight` is half the straight part, without the caps; `axis` 0 = X, 1 = Y, 2 = Z.
    static std::unique_ptr<ColliderShape> Capsule(const btVector3& center, btScalar radius,
                                                  btScalar halfHeight, int axis);
    // Takes welded, scaled vertices; null when no triangle is left.
    static std::unique_ptr<ColliderShape> Mesh(std::vector<btVector3> vertices,
                                               std::vector<int> indices, bool convex);
    ~ColliderShape();
    ColliderShape(const ColliderShape&) = delete;
    ColliderShape& operator=(const ColliderShape&) = delete;

    ShapeKind kind() const { return kind_; }
    btCollisionShape& shape() const { return *shape_; }
    // Where the shape sits in its object's frame.
    const btTransform& offset() const { return offset_; }
    // [Units: m³] For splitting a body's mass over its colliders.
    btScalar volume() const { return volume_; }
    // [Units: m] The radius of a sphere that fits inside; fast bodies sweep it.
    btScalar inscribedRadius() const { return inscribed_; }
    // The middle of the shape in its own frame (meshes need not be centred).
    btVector3 localCenter() const;
    // Diagonal of the inertia tensor for `mass` in the shape's own frame.
    btVector3 LocalInertia(btScalar mass) const;
    // Whether a sphere (world centre, radius) touches or contains the shape
    // when the shape's own frame (offset applied) sits at `shapeToWorld`.
    // The point of the shape closest to world point `p` (p itself when inside);
    // meshes answer with their bounding box.
    btVector3 ClosestPoint(const btTransform& shapeToWorld, const btVector3& p) const;
    bool OverlapsSphere(const btTransform& shapeToWorld, const btVector3& center,
                        btScalar radius) const;
    // A ray from `from` to `to` (world) against the shape, worked out exactly for boxes, spheres
    // and capsules: Bullet sends a ray at them through a general convex sweep, which costs more
    // than the whole rest of a query. Unknown for meshes, which go to Bullet.
    enum class RayAnswer { Miss, Hit, StartsInside, Unknown };
    RayAnswer Ray(const btTransform& shapeToWorld, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal) const;

private:
    ColliderShape() = default;
    void ComputeBounds();

    ShapeKind kind_ = ShapeKind::Box;
    btTransform offset_ = btTransform::getIdentity();
    btVector3 halfExtents_{0, 0, 0};  // box; also the local half size of any shape
    btScalar radius_ = 0;             // sphere, capsule
    btScalar halfHeight_ = 0;         // capsule
    int axis_ = 1;                    // capsule
    btScalar volume_ = 0;
    btScalar inscribed_ = 0;
    btVector3 localCenter_{0, 0, 0};  // meshes: middle of the vertices' box
    std::vector<btVector3> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> meshData_;
    std::unique_ptr<btCollisionShape> shape_;
};

}  // namespace engine::physics_detail
