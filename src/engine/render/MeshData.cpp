// Built-in primitives, kept deliberately coarse (twelve-sided cylinders, a
// once-subdivided icosphere): the faceted look is the game's style.
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include <glm/geometric.hpp>

namespace engine::render {
namespace {

// Generates the primitives as plain vertex and index arrays and checks such arrays before they are
// used. Round shapes with an axis come from Lathe, which sweeps a profile around +Y, with AddDisc
// closing the flat ends; the box and plane are made of AddQuad calls, and the sphere splits an
// icosahedron. The builders append to one MeshData, taking the current vertex count as the base of
// new indices, so parts can be added one after another. Faces wind counter-clockwise seen from
// outside.
constexpr float kPi = std::numbers::pi_v<float>;

// Copies all three corners instead of sharing them, so the mesh grows by three vertices per
// triangle.
void AddTriangle(MeshData& m, const Vertex& a, const Vertex& b, const Vertex& c) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back(a);
    m.vertices.push_back(b);
    m.vertices.push_back(c);
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

Vertex V(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    return v;
}

// A surface of revolution around +Y from a profile of (radius, y) points,
// top to bottom; normals are smooth around the axis for smooth-shaded use.
MeshData Lathe(const std::vector<glm::vec2>& profile, int segments) {
    MeshData m;
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r) {
        // One column more than there are segments: the last lies on the first but has u = 1
        // instead of 0, so a texture closes without running backwards in the final segment.
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // The angle starts at +Z and turns towards +X; the winding of the indices below
            // depends on this direction.
            const glm::vec3 dir{std::sin(a), 0.0f, std::cos(a)};
            const glm::vec2 pr = profile[static_cast<std::size_t>(r)];
            Vertex v;
            v.position = dir * pr.x + glm::vec3(0.0f, pr.y, 0.0f);
            // Normal from neighbouring profile points.
            const glm::vec2 prev = profile[static_cast<std::size_t>(std::max(r - 1, 0))];
            // The end points have a neighbour on one side only, so the clamped index makes them
            // use their own position for the other.
            const glm::vec2 next = profile[static_cast<std::size_t>(std::min(r + 1, rings - 1))];
            const glm::vec2 t = next - prev;
            // The profile direction turned a quarter. It points outwards only because profiles run
            // top to bottom: a wall going down has t = (0, -2), which gives (2, 0). A profile
            // listed upwards would get inward normals.
            glm::vec2 n2{-t.y, t.x};
            // Coinciding profile points have no direction, and normalising zero would give NaN;
            // such a point faces straight up or down by the sign of its y.
            if (glm::dot(n2, n2) < 1e-12f) n2 = {0.0f, pr.y >= 0 ? 1.0f : -1.0f};
            n2 = glm::normalize(n2);
            v.normal = glm::normalize(dir * n2.x + glm::vec3(0.0f, n2.y, 0.0f));
            v.uv = {static_cast<float>(s) / static_cast<float>(segments),
                    static_cast<float>(r) / static_cast<float>(std::max(rings - 1, 1))};
            m.vertices.push_back(v);
        }
    }
    // Vertices per ring, including the doubled seam column. With 12 segments it is 13, so ring 1,
    // column 2 is vertex 15 and the one below it is 28.
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a =
                static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const std::uint32_t b = a + row;
            // Skip triangles that collapse on the axis.
            if (profile[static_cast<std::size_t>(r)].x > 1e-6f)
                m.indices.insert(m.indices.end(), {a, b, a + 1});
            // Where a ring has radius 0 its columns coincide, so a band touching the axis keeps
            // one triangle per segment and other bands keep two. The small tolerance also catches
            // radii that rounding leaves just off zero.
            if (profile[static_cast<std::size_t>(r + 1)].x > 1e-6f)
                m.indices.insert(m.indices.end(), {a + 1, b, b + 1});
        }
    }
    return m;
}

// Fan around a centre vertex. The rim gets its own vertices rather than those of the wall, because
// the normals differ and the edge must stay sharp.
void AddDisc(MeshData& m, float y, float radius, int segments, bool up) {
    const glm::vec3 n{0.0f, up ? 1.0f : -1.0f, 0.0f};
    const auto center = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back(V({0.0f, y, 0.0f}, n, {0.5f, 0.5f}));
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        m.vertices.push_back(V({std::sin(a) * radius, y, std::cos(a) * radius}, n,
                               {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f}));
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(s);
        // The rim runs counter-clockwise seen from above, so a disc facing down swaps two corners
        // to be front-facing from below.
        if (up)
            m.indices.insert(m.indices.end(), {center, a, a + 1});
        else
            m.indices.insert(m.indices.end(), {center, a + 1, a});
    }
}

}  // namespace

// Stops at the first problem found. The error pointer may be null, and on success its string is
// left untouched.
bool MeshData::Validate(std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (vertices.empty() || indices.empty()) return fail("mesh has no triangles");
    if (indices.size() % 3 != 0)
        return fail("index count " + std::to_string(indices.size()) + " is not a multiple of 3");
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            return fail("index " + std::to_string(i) + " refers to vertex " +
                        std::to_string(indices[i]) + " of " + std::to_string(vertices.size()));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3& p = vertices[i].position;
        // One NaN or infinity would also spoil the bounds; normals and texture coordinates are not
        // checked.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return fail("vertex " + std::to_string(i) + " has a non-finite position");
    }
    return true;
}

glm::vec3 MeshData::BoundsMin() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    // Starts from a real vertex, not from zero, so a mesh lying away from the origin does not get
    // bounds stretched to it.
    glm::vec3 r = vertices.front().position;
    for (const Vertex& v : vertices) r = glm::min(r, v.position);
    return r;
}

glm::vec3 MeshData::BoundsMax() const {
    if (vertices.empty()) return glm::vec3(0.0f);
    glm::vec3 r = vertices.front().position;
    for (const Vertex& v : vertices) r = glm::max(r, v.position);
    return r;
}

void MeshData::AddQuad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, Color color) {
    // One normal from a, b and c serves all four corners, so d should lie in their plane. The
    // three must not be in line, or the cross product is zero and the normal becomes NaN.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    const auto base = static_cast<std::uint32_t>(vertices.size());
    // v grows downwards: a and b are the bottom edge at v = 1, d and c the top edge at v = 0.
    const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const glm::vec3 ps[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i) {
        Vertex v = V(ps[i], n, uvs[i]);
        v.color = color;
        vertices.push_back(v);
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData MeshData::Build(Primitive primitive) {
    switch (primitive) {
        case Primitive::Box:
            return Box();
        case Primitive::Sphere:
            return Sphere();
        case Primitive::Capsule:
            return Capsule();
        case Primitive::Cylinder:
            return Cylinder();
        case Primitive::Plane:
            return Plane();
        case Primitive::Cone:
            return Cone();
    }
    // Reached only by a value outside the enumerators, which gets a box rather than an empty mesh
    // that Validate would refuse.
    return Box();
}

MeshData MeshData::Box() {
    MeshData m;
    // Half the side, giving a unit cube around the origin. Faces share no corners, so there are 24
    // vertices and 36 indices.
    const float h = 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z
    m.AddQuad({h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h});
    m.AddQuad({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
    m.AddQuad({-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});
    m.AddQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
    m.AddQuad({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
    m.AddQuad({h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h});
    return m;
}

MeshData MeshData::Sphere(int subdivisions) {
    // Icosahedron, subdivided, every triangle with its own vertices.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> pts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                  {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                  {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : pts) p = glm::normalize(p);
    std::vector<glm::uvec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Each pass turns one triangle into four: 20 become 80 at the default of 1, and 5120 at the
    // cap of 4, which keeps a large argument from exhausting memory.
    for (int s = 0; s < std::clamp(subdivisions, 0, 4); ++s) {
        std::map<std::pair<unsigned, unsigned>, unsigned> mid;
        auto midpoint = [&](unsigned a, unsigned b) {
            // Two neighbouring faces walk their common edge in opposite directions; sorting the
            // ends makes both find the same midpoint, so it is stored once.
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            // Normalising pushes the midpoint out to the unit sphere; without it the subdivided
            // faces would stay flat.
            pts.push_back(glm::normalize(pts[a] + pts[b]));
            const auto idx = static_cast<unsigned>(pts.size() - 1);
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<glm::uvec3> next;
        for (const auto& f : faces) {
            const unsigned ab = midpoint(f.x, f.y), bc = midpoint(f.y, f.z),
                           ca = midpoint(f.z, f.x);
            // Three corner triangles and the middle one, all wound like the face they replace.
            next.insert(next.end(), {{f.x, ab, ca}, {f.y, bc, ab}, {f.z, ca, bc}, {ab, bc, ca}});
        }
        faces = std::move(next);
    }
    MeshData m;
    auto uvOf = [](glm::vec3 p) {
        // Longitude from +Z gives u and height gives v: the +X point has atan2 = pi / 2 and so u =
        // 0.75, and the top has v = 0.
        return glm::vec2(0.5f + std::atan2(p.x, p.z) / (2.0f * kPi), 0.5f - std::asin(p.y) / kPi);
    };
    for (const auto& f : faces) {
        const glm::vec3 a = pts[f.x], b = pts[f.y], c = pts[f.z];
        // Points on the unit sphere serve directly as normals; halving them for the position gives
        // radius 0.5.
        AddTriangle(m, V(a * 0.5f, a, uvOf(a)), V(b * 0.5f, b, uvOf(b)), V(c * 0.5f, c, uvOf(c)));
    }
    return m;
}

MeshData MeshData::Capsule(int segments, int ringsPerCap) {
    std::vector<glm::vec2> profile;
    // At least one ring, since the count is a divisor below.
    const int rings = std::max(ringsPerCap, 1);
    for (int i = 0; i <= rings; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
        // Upper cap, a quarter circle around y = 0.5 going from (0, 1) out to (0.5, 0.5).
        profile.push_back({0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int i = 0; i <= rings; ++i) {
        const float a = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings);
        // Lower cap from (0.5, -0.5) in to (0, -1). Its first point follows the last of the upper
        // cap, and the band between them forms the straight wall. The whole capsule is 2 high.
        profile.push_back({0.5f * std::cos(a), -0.5f - 0.5f * std::sin(a)});
    }
    return Lathe(profile, std::max(segments, 3));
}

MeshData MeshData::Cylinder(int segments) {
    const int seg = std::max(segments, 3);
    MeshData m = Lathe({{0.5f, 1.0f}, {0.5f, -1.0f}}, seg);
    // Side normals point straight out, not bent by the profile ends.
    for (Vertex& v : m.vertices)
        v.normal = glm::normalize(glm::vec3(v.position.x, 0.0f, v.position.z));
    // Caps go on after the normal loop, which would otherwise turn them sideways and normalise a
    // zero vector at their centres.
    AddDisc(m, 1.0f, 0.5f, seg, true);
    AddDisc(m, -1.0f, 0.5f, seg, false);
    return m;
}

MeshData MeshData::Plane() {
    MeshData m;
    // Half the side: a single quad 10 by 10 at y = 0, facing up.
    const float h = 5.0f;
    // Ten tiles a side so a texture repeats per metre-ish, like the usual engine plane.
    m.AddQuad({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
    return m;
}

MeshData MeshData::Cone(int segments) {
    const int seg = std::max(segments, 3);
    // The origin is the centre of the base, not the middle of the cone. The slope (0.5, -1) gives
    // normals along (1, 0.5), outwards and slightly up, and the tip is repeated per column so each
    // side keeps its own.
    MeshData m = Lathe({{0.0f, 1.0f}, {0.5f, 0.0f}}, seg);
    AddDisc(m, 0.0f, 0.5f, seg, false);
    return m;
}

}  // namespace engine::render
