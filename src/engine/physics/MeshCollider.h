// A triangle-mesh collider for level geometry (vertices and three indices per
// triangle), or its convex hull for moving bodies.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

namespace physics_detail {
struct WeldedMesh;
}

// The mesh is welded (vertices closer than 0.1 mm merge) and degenerate or
// broken triangles are dropped, with one logged line saying how many. A
// non-convex mesh is meant for static or kinematic geometry: on a moving
// body it only collides with convex shapes, so set `convex` there.
class MeshCollider : public Collider {
    HC_COMPONENT(MeshCollider, Collider)
public:
    MeshCollider();
    ~MeshCollider() override;

    // [Units: m, object frame]
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    bool convex() const { return convex_; }
    void setConvex(bool value);
    // Triangles left after welding (0 until the collider first built its shape).
    int triangleCount() const;

protected:
    std::unique_ptr<physics_detail::ColliderShape> BuildShape(
        const Vec3& lossyScale) const override;

private:
    std::vector<Vec3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
    // The welded mesh, kept while the data it came from is unchanged.
    mutable std::shared_ptr<const physics_detail::WeldedMesh> welded_;
    mutable uint64_t weldedFingerprint_ = 0;
};

}  // namespace engine
