// The static geometry a navigation mesh is built from: world-space triangles.
// Scenes feed it from their static colliders and renderers; tests build it from boxes.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine {

// Triangles wind so that (b - a) x (c - a) points out of the solid side: a floor's
// normal points up (+Y). Only upward-facing triangles can become walkable; every
// triangle, whichever way it faces, blocks.
class NavMeshInput {
public:
    // Triangles with a non-finite corner are skipped; returns whether it was added.
    bool AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // An indexed mesh in its own space, placed by `toWorld`. Triangles with an
    // index out of range or a non-finite corner are skipped; returns false when any was.
    bool AddMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                 const Mat4& toWorld = Mat4(1.0f));
    // A solid box (twelve outward-facing triangles): walls, crates, floors with thickness.
    void AddBox(const Vec3& center, const Vec3& halfExtents,
                const Quat& rotation = Quat(1, 0, 0, 0));
    // A one-sided rectangle facing up, centred at `center`: a floor without thickness.
    void AddFloor(const Vec3& center, float sizeX, float sizeZ);
    void Clear();

    bool empty() const { return indices_.empty(); }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }
    int vertexCount() const { return static_cast<int>(vertices_.size() / 3); }
    // x, y, z per vertex and three vertex indices per triangle, as Recast takes them.
    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    // Bounds of all vertices; zero when empty.
    Vec3 boundsMin() const { return empty() ? Vec3(0.0f) : min_; }
    Vec3 boundsMax() const { return empty() ? Vec3(0.0f) : max_; }

    // A fingerprint of the geometry: equal inputs hash equal, any change of a
    // coordinate or index changes it (for the cache beside the scene).
    uint64_t Hash() const;

private:
    int AddVertex(const Vec3& v);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    Vec3 min_{0.0f};
    Vec3 max_{0.0f};
};

}  // namespace engine
