// Level meshes: welding and dropping broken triangles before Bullet sees them,
// and mesh colliders that rays and falling bodies meet from the solid side.
#include <cmath>

#include "PhysicsTest.h"
#include "engine/physics/MeshWelder.h"

namespace engine::test {
namespace {

using physics_detail::MeshWelder;
using MeshTest = PhysicsTest;

TEST_F(MeshTest, WeldingMergesNearVerticesAndDropsBrokenTriangles) {
    const float nan = std::nanf("");
    const std::vector<Vec3> v = {
        {0, 0, 0},        {1, 0, 0}, {0, 0, 1},  // 0-2: a good triangle
        {1.00005f, 0, 0}, {1, 0, 1},             // 3 welds onto 1; 4 new
        {0, 0, 0.00002f},                        // 5 welds onto 0
        {2, 0, 0},        {3, 0, 0},             // 6-7: in line with 0 or 1
        {nan, 0, 0},                             // 8: not a point
    };
    const std::vector<int> idx = {
        0, 1,  2,   // kept
        3, 4,  2,   // kept, 3 read as 1
        5, 1,  0,   // 5 is 0: repeated corner
        1, 6,  7,   // no area
        0, 8,  2,   // a corner is NaN
        0, 1,  42,  // index out of range
        0, -1, 2,   // negative index
        4, 2,       // trailing
    };
    const auto w = MeshWelder::Weld(v, idx);
    EXPECT_EQ(w.triangleCount(), 2);
    EXPECT_EQ(w.vertices.size(), 4u) << "only the vertices the kept triangles use";
    EXPECT_EQ(w.mergedVertices, 2);
    EXPECT_EQ(w.degenerateTriangles, 2);
    EXPECT_EQ(w.invalidTriangles, 3);
    EXPECT_EQ(w.trailingIndices, 2);
    EXPECT_FALSE(w.Problems().empty());
    for (int i : w.indices) EXPECT_LT(static_cast<size_t>(i), w.vertices.size());
    EXPECT_TRUE(MeshWelder::Weld({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}).Problems().empty());
}

TEST_F(MeshTest, ABodyLandsOnAScaledMeshFloorAndConvexHullsMove) {
    GameObject& floorObject = Make("Floor");
    floorObject.transform().setLocalScale({10, 1, 10});
    auto* floor = floorObject.AddComponent<MeshCollider>();
    // Wound so the solid side faces up: (b − a) × (c − a) points along +y.
    floor->setMesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 3, 8}, {0, -1, 0}, hit)) << "scaled to 20 × 20 m";

    // A convex hull on a moving body: a unit cube's corners.
    GameObject& crate = Make("Crate", {2, 3, 2});
    auto* hull = crate.AddComponent<MeshCollider>();
    hull->setConvex(true);
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({(i & 1) - 0.5f, ((i >> 1) & 1) - 0.5f, ((i >> 2) & 1) - 0.5f});
    hull->setMesh(corners, {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1});
    auto* probe = crate.AddComponent<ContactProbe>();
    Body(crate);
    Steps(150);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_EQ(probe->Count("contact"), 1);
    EXPECT_EQ(probe->heard.front().other, "Floor");
    EXPECT_NEAR(probe->heard.front().collision.normal.y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace engine::test
