// Vertex welding on a hash grid whose cell is the tolerance, so each vertex
// only compares against the 27 cells around it.
#include "engine/physics/MeshWelder.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/physics/BulletMath.h"

namespace engine::physics_detail {

namespace {

struct Cell {
    // 64 bits, because dividing by a small tolerance gives large numbers: 300000 m at 0.0001 is
    // cell 3000000000, beyond a 32-bit int.
    int64_t x, y, z;
    bool operator==(const Cell&) const = default;
};
struct CellHash {
    size_t operator()(const Cell& c) const {
        // Unsigned arithmetic lets negative cells wrap in a defined way. Different cells may share
        // a hash; the map tells them apart by `==`.
        uint64_t h = static_cast<uint64_t>(c.x) * 73856093ULL;
        h ^= static_cast<uint64_t>(c.y) * 19349663ULL;
        h ^= static_cast<uint64_t>(c.z) * 83492791ULL;
        return static_cast<size_t>(h);
    }
};

}  // namespace

std::string WeldedMesh::Problems() const {
    // Merged vertices are not reported, since merging is the normal result of a weld and loses no
    // triangle.
    if (degenerateTriangles == 0 && invalidTriangles == 0 && trailingIndices == 0) return {};
    std::string out;
    auto add = [&out](int n, const char* what) {
        if (n == 0) return;
        if (!out.empty()) out += ", ";
        out += fmt::format("{} {}", n, what);
    };
    add(invalidTriangles, "triangles with a bad index or corner dropped");
    add(degenerateTriangles, "degenerate triangles dropped");
    add(trailingIndices, "trailing indices ignored (not a whole triangle)");
    return out;
}

WeldedMesh MeshWelder::Weld(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                            float tolerance) {
    WeldedMesh out;
    // A zero, negative, infinite or NaN tolerance falls back to 0.1 mm, which also keeps the
    // division below valid.
    const float tol = (tolerance > 0.0f && std::isfinite(tolerance)) ? tolerance : 1e-4f;
    const double inv = 1.0 / tol;

    // remap[i]: the welded index of input vertex i, -1 when it is unusable.
    std::vector<int> remap(vertices.size(), -1);
    std::vector<Vec3> welded;
    welded.reserve(vertices.size());
    std::unordered_multimap<Cell, int, CellHash> grid;
    grid.reserve(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& v = vertices[i];
        // The vertex keeps -1 in `remap`, so triangles that use it are counted as invalid. NaN or
        // infinity could not be converted to a cell number either.
        if (!IsFinite(v)) continue;
        const Cell c{static_cast<int64_t>(std::floor(v.x * inv)),
                     static_cast<int64_t>(std::floor(v.y * inv)),
                     static_cast<int64_t>(std::floor(v.z * inv))};
        int found = -1;
        // Two close vertices can sit either side of a cell border: at tolerance 0.0001, x =
        // 0.00019 is in cell 1 and 0.00021 in cell 2. Cells further away cannot hold a match.
        for (int64_t dx = -1; dx <= 1 && found < 0; ++dx)
            for (int64_t dy = -1; dy <= 1 && found < 0; ++dy)
                for (int64_t dz = -1; dz <= 1 && found < 0; ++dz) {
                    auto range = grid.equal_range(Cell{c.x + dx, c.y + dy, c.z + dz});
                    for (auto it = range.first; it != range.second; ++it) {
                        // Compares with vertices already kept and takes the first within reach,
                        // not the nearest, so the result depends on input order. Merged vertices
                        // never enter the grid, so a chain does not creep: of 0, 0.00008 and
                        // 0.00016, the third stays separate.
                        if (glm::length(welded[it->second] - v) <= tol) {
                            found = it->second;
                            break;
                        }
                    }
                }
        if (found >= 0) {
            remap[i] = found;
            ++out.mergedVertices;
        } else {
            remap[i] = static_cast<int>(welded.size());
            grid.emplace(c, remap[i]);
            welded.push_back(v);
        }
    }

    // Integer division rounds down to whole triangles: 8 indices give 6, with 2 trailing.
    const size_t whole = indices.size() / 3 * 3;
    out.trailingIndices = static_cast<int>(indices.size() - whole);
    const float minDoubleArea = tol * tol;
    std::vector<int> used(welded.size(), -1);
    for (size_t t = 0; t < whole; t += 3) {
        int w[3];
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
            const int idx = indices[t + k];
            // The range checks must come before `remap[idx]` is read.
            if (idx < 0 || static_cast<size_t>(idx) >= vertices.size() || remap[idx] < 0) {
                bad = true;
                break;
            }
            w[k] = remap[idx];
        }
        if (bad) {
            ++out.invalidTriangles;
            continue;
        }
        // Corners that were distinct in the input may have been welded into one.
        if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) {
            ++out.degenerateTriangles;
            continue;
        }
        const Vec3 n = glm::cross(welded[w[1]] - welded[w[0]], welded[w[2]] - welded[w[0]]);
        // The cross product's length is twice the area. Written as a negated `>` so that a NaN
        // length is dropped as well.
        if (!(glm::length(n) > minDoubleArea)) {
            ++out.degenerateTriangles;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            // Vertices are copied out on first use, so those without a surviving triangle vanish.
            // Otherwise stray points would widen the bounds and the convex hull built from this
            // list.
            if (used[w[k]] < 0) {
                used[w[k]] = static_cast<int>(out.vertices.size());
                out.vertices.push_back(welded[w[k]]);
            }
            out.indices.push_back(used[w[k]]);
        }
    }
    return out;
}

}  // namespace engine::physics_detail
