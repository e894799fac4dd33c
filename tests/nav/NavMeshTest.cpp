// Building navigation meshes and the queries game code makes on them; damaged mesh data.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NavTestLevel.h"

using namespace engine;
using namespace navtest;

namespace {

float Length(const std::vector<Vec3>& corners) {
    float len = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
    return len;
}

}  // namespace

TEST(NavMeshTest, PathGoesRoundTheWallAndKeepsClearOfIt) {
    auto mesh = Build(WallLevel());
    ASSERT_TRUE(mesh);
    std::vector<Vec3> corners;
    ASSERT_EQ(mesh->CalculatePath(Vec3(-5, 0, -5), Vec3(5, 0, -5), corners),
              NavMeshPathStatus::Complete);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, -5.0f, 0.05f);
    EXPECT_NEAR(corners.back().x, 5.0f, 0.05f);
    // Round the wall's end at z = 6, an agent radius (0.5) clear of its faces.
    bool passedEnd = false;
    for (const Vec3& c : corners) {
        if (c.z > 6.0f) passedEnd = true;
        if (std::abs(c.x) < 0.25f + 0.45f) {
            EXPECT_GT(c.z, 6.0f + 0.4f) << "corner inside the wall's margin";
        }
    }
    EXPECT_TRUE(passedEnd);
    EXPECT_GT(Length(corners), 2.0f * std::hypot(5.0f, 11.0f) - 1.0f);
}

TEST(NavMeshTest, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    auto mesh = Build(IslandLevel());
    ASSERT_TRUE(mesh);
    std::vector<Vec3> corners;
    // The island is its own region; the path ends at the main floor's edge facing it.
    EXPECT_EQ(mesh->CalculatePath(Vec3(0, 0, 0), Vec3(30, 0, 0), corners),
              NavMeshPathStatus::Partial);
    ASSERT_FALSE(corners.empty());
    EXPECT_NEAR(corners.back().x, 9.5f, 0.3f);
    EXPECT_NEAR(corners.back().z, 0.0f, 0.5f);
    // Far off the mesh altogether: towards the nearest edge.
    EXPECT_EQ(mesh->CalculatePath(Vec3(0, 0, 0), Vec3(0, 0, -25), corners),
              NavMeshPathStatus::Partial);
    EXPECT_NEAR(corners.back().z, -9.5f, 0.3f);
    // Nothing near the start, and non-finite input.
    EXPECT_EQ(mesh->CalculatePath(Vec3(0, 50, 0), Vec3(1, 0, 1), corners),
              NavMeshPathStatus::Invalid);
    EXPECT_EQ(mesh->CalculatePath(Vec3(NAN, 0, 0), Vec3(1, 0, 1), corners),
              NavMeshPathStatus::Invalid);
    EXPECT_TRUE(corners.empty());
}

TEST(NavMeshTest, SamplePositionFindsTheMeshWithinTheDistanceOnly) {
    auto mesh = Build(WallLevel());
    ASSERT_TRUE(mesh);
    struct Case {
        Vec3 point;
        float maxDistance;
        bool found;
    } cases[] = {
        {{3, 1, 3}, 2.0f, true},    // above the floor
        {{3, 3, 3}, 2.0f, false},   // too high above it
        {{0, 0, -3}, 1.0f, true},   // inside the wall: the margin beside it
        {{14, 0, 0}, 2.0f, false},  // beyond the floor's edge
        {{14, 0, 0}, 5.0f, true},  {{NAN, 0, 0}, 5.0f, false}, {{1, 0, 1}, -1.0f, false},
    };
    for (const Case& c : cases) {
        Vec3 on(-99.0f);
        EXPECT_EQ(mesh->SamplePosition(c.point, c.maxDistance, on), c.found)
            << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance;
        if (c.found) {
            EXPECT_LE(glm::distance(on, c.point), c.maxDistance + 1e-3f);
            EXPECT_NEAR(on.y, 0.0f, 0.2f);
        }
    }
}

TEST(NavMeshTest, RaycastStopsAtTheWallAndPassesOpenFloor) {
    auto mesh = Build(WallLevel());
    ASSERT_TRUE(mesh);
    NavMeshHit hit;
    EXPECT_TRUE(mesh->Raycast(Vec3(-5, 0, -5), Vec3(5, 0, -5), hit));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, -0.75f, 0.2f);  // the wall's face less the agent radius
    EXPECT_NEAR(hit.distance, 4.25f, 0.2f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.05f);
    EXPECT_FALSE(mesh->Raycast(Vec3(-5, 0, -5), Vec3(-5, 0, 5), hit));
    EXPECT_FALSE(hit.hit);
    EXPECT_NEAR(hit.position.z, 5.0f, 0.01f);
    EXPECT_NEAR(hit.distance, 10.0f, 0.01f);
}

TEST(NavMeshTest, BuilderRefusesWhatCannotMakeAMesh) {
    NavMeshInput wall = WallLevel();
    NavMeshInput empty;
    NavMeshInput upsideDown;
    upsideDown.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
    upsideDown.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5});
    NavMeshSettings badCell;
    badCell.cellSize = 0.0f;
    NavMeshSettings nanRadius;
    nanRadius.agentRadius = NAN;
    NavMeshSettings giant;
    giant.agentRadius = 50.0f;
    struct Case {
        const char* what;
        const NavMeshInput* input;
        NavMeshSettings settings;
        const char* message;
    } cases[] = {
        {"no geometry", &empty, {}, "no geometry"},
        {"floor facing down", &upsideDown, {}, "wound the other way"},
        {"zero cell size", &wall, badCell, "cellSize"},
        {"NaN radius", &wall, nanRadius, "agentRadius"},
        {"agent wider than the level", &wall, giant, "large enough"},
    };
    for (const Case& c : cases) {
        NavMeshBuildResult r = NavMeshBuilder::Build(*c.input, c.settings);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.what << ": " << r.error;
    }
    // Broken triangles are dropped on the way in, and the rest still builds.
    NavMeshInput mixed = WallLevel();
    EXPECT_FALSE(mixed.AddTriangle({NAN, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(mixed.AddMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 7}));
    EXPECT_EQ(mixed.triangleCount(), WallLevel().triangleCount());
}

TEST(NavMeshTest, SerialisedMeshComesBackEqualAndDamageIsRefusedNotTrusted) {
    auto mesh = Build(WallLevel());
    ASSERT_TRUE(mesh);
    const std::vector<unsigned char> bytes = mesh->Serialize();
    std::string error;
    auto back = NavMesh::Deserialize(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->ContentHash(), mesh->ContentHash());
    EXPECT_EQ(back->polygonCount(), mesh->polygonCount());

    // Every cut and a sweep of overwritten bytes: refused with a reason or (where the
    // byte does not matter to Detour) accepted, but never a crash under the sanitizers.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{40}, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<unsigned char> b(bytes.begin(),
                                     bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(NavMesh::Deserialize(b, error)) << "cut at " << cut;
        EXPECT_FALSE(error.empty());
    }
    for (size_t i = 0; i < bytes.size(); i += 7) {
        std::vector<unsigned char> b = bytes;
        b[i] ^= 0xa5;
        if (auto m = NavMesh::Deserialize(b, error)) {
            std::vector<Vec3> corners;
            m->CalculatePath(Vec3(-5, 0, -5), Vec3(5, 0, -5), corners);
            NavMeshHit hit;
            m->Raycast(Vec3(-5, 0, -5), Vec3(5, 0, 5), hit);
        }
    }
}
