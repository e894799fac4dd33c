// Cleans designer triangle meshes before Bullet sees them: welds vertices that
// lie within a tolerance and drops triangles that are degenerate or broken.
#pragma once

#include <string>
#include <vector>

#include "engine/runtime/Math.h"

namespace engine::physics_detail {

struct WeldedMesh {
    std::vector<Vec3> vertices;   // only the vertices the kept triangles use
    std::vector<int> indices;     // three per triangle
    int mergedVertices = 0;       // input vertices folded into an earlier one
    int degenerateTriangles = 0;  // repeated corners or (near) zero area
    int invalidTriangles = 0;     // an index out of range or a non-finite corner
    int trailingIndices = 0;      // indices left over after the last whole triangle

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // One line for the log when anything was dropped; empty when the mesh was clean.
    std::string Problems() const;
};

class MeshWelder {
public:
    // [Units: m] Vertices closer than `tolerance` become one. Triangles with a
    // repeated corner after welding, or an area under tolerance²/2, are dropped.
    static WeldedMesh Weld(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                           float tolerance = 1e-4f);
};

}  // namespace engine::physics_detail
