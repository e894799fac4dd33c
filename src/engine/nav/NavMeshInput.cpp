// Collecting world-space triangles for the navigation mesh build.
// Bad corners are dropped here, so Recast only ever sees finite geometry.
#include "engine/nav/NavMeshInput.h"

#include <array>
#include <cmath>

#include "engine/nav/HashStream.h"

namespace engine {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

// Appends one vertex and returns its index: with the third vertex the array holds 9 floats, and 9
// / 3 - 1 is 2. The first vertex sets both bounds outright, otherwise the zero they start from
// would pull the origin into the box.
int NavMeshInput::AddVertex(const Vec3& v) {
    if (vertices_.empty()) {
        min_ = max_ = v;
    } else {
        min_ = glm::min(min_, v);
        max_ = glm::max(max_, v);
    }
    vertices_.push_back(v.x);
    vertices_.push_back(v.y);
    vertices_.push_back(v.z);
    return static_cast<int>(vertices_.size() / 3) - 1;
}

// All three corners are checked before any is added, so a refused triangle leaves no stray
// vertices and does not stretch the bounds. Corners are not shared: each accepted triangle brings
// three vertices of its own.
bool NavMeshInput::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    if (!Finite(a) || !Finite(b) || !Finite(c)) return false;
    const int ia = AddVertex(a);
    const int ib = AddVertex(b);
    const int ic = AddVertex(c);
    indices_.insert(indices_.end(), {ia, ib, ic});
    return true;
}

bool NavMeshInput::AddMesh(const std::vector<Vec3>& vertices, const std::vector<uint32_t>& indices,
                           const Mat4& toWorld) {
    // Leftover indices make the result false, but the whole triangles still go in: 7 indices add
    // up to two triangles and return false.
    bool allAdded = indices.size() % 3 == 0;
    std::vector<Vec3> world;
    world.reserve(vertices.size());
    for (const Vec3& v : vertices) world.push_back(Vec3(toWorld * Vec4(v, 1.0f)));
    // Written as i + 2 < size because size() - 2 would wrap round to a huge value for an empty
    // list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= world.size() || b >= world.size() || c >= world.size()) {
            allAdded = false;
            continue;
        }
        // AddTriangle stands left of && so that it still runs after an earlier triangle was
        // skipped.
        allAdded = AddTriangle(world[a], world[b], world[c]) && allAdded;
    }
    return allAdded;
}

void NavMeshInput::AddBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation) {
    const Vec3 h = glm::abs(halfExtents);
    std::array<Vec3, 8> corner;
    // Bits 0, 1 and 2 of i pick the positive side in x, y and z, so corner 5 (binary 101) lies at
    // +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        corner[i] = center + rotation * local;
    }
    // Each face as four corner indices around it; the winding is fixed below
    // against the outward direction, so the table need not get it right.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : kFaces) {
        const Vec3 faceCenter = (corner[f[0]] + corner[f[1]] + corner[f[2]] + corner[f[3]]) * 0.25f;
        const Vec3 outward = faceCenter - center;
        auto add = [&](int a, int b, int c) {
            const Vec3 n = glm::cross(corner[b] - corner[a], corner[c] - corner[a]);
            // A normal pointing back towards the centre means the triangle winds inwards; swapping
            // two corners turns it round.
            if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
            AddTriangle(corner[a], corner[b], corner[c]);
        };
        add(f[0], f[1], f[2]);
        add(f[0], f[2], f[3]);
    }
}

void NavMeshInput::AddFloor(const Vec3& center, float sizeX, float sizeZ) {
    const float x0 = center.x - sizeX * 0.5f, x1 = center.x + sizeX * 0.5f;
    const float z0 = center.z - sizeZ * 0.5f, z1 = center.z + sizeZ * 0.5f;
    const float y = center.y;
    // Both triangles wind to face up: for a floor 2 by 4 the cross product of the first one's
    // edges is (0, 8, 0).
    AddTriangle({x0, y, z0}, {x0, y, z1}, {x1, y, z1});
    AddTriangle({x0, y, z0}, {x1, y, z1}, {x1, y, z0});
}

void NavMeshInput::Clear() {
    vertices_.clear();
    indices_.clear();
    min_ = max_ = Vec3(0.0f);
}

uint64_t NavMeshInput::Hash() const {
    HashStream h;
    // Each array's length is hashed ahead of its bytes, which marks where one array ends and the
    // next begins. The raw bytes count, so the same triangles added in another order give
    // different input to the hash.
    h.Add(static_cast<uint64_t>(vertices_.size()));
    h.AddBytes(vertices_.data(), vertices_.size() * sizeof(float));
    h.Add(static_cast<uint64_t>(indices_.size()));
    h.AddBytes(indices_.data(), indices_.size() * sizeof(int));
    return h.value();
}

}  // namespace engine
