// Small levels for the navigation tests: a floor with walls, an island, a pillar.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavigationSystem.h"

namespace navtest {

using namespace engine;

// A 20 x 20 m floor (top at y = 0) centred on the origin.
inline void AddFloor(NavMeshInput& in, float size = 20.0f) {
    in.AddBox(Vec3(0.0f, -0.25f, 0.0f), Vec3(size * 0.5f, 0.25f, size * 0.5f));
}

// The floor, split by a wall along x = 0 from z = -10 to z = 6: the way from one side
// to the other goes round its end at z = 6..10.
inline NavMeshInput WallLevel() {
    NavMeshInput in;
    AddFloor(in);
    in.AddBox(Vec3(0.0f, 1.0f, -2.0f), Vec3(0.25f, 1.0f, 8.0f));
    return in;
}

// The floor and a separate 4 x 4 m platform at x = 30 that no path reaches.
inline NavMeshInput IslandLevel() {
    NavMeshInput in;
    AddFloor(in);
    in.AddBox(Vec3(30.0f, -0.25f, 0.0f), Vec3(2.0f, 0.25f, 2.0f));
    return in;
}

inline std::shared_ptr<NavMesh> Build(const NavMeshInput& in) {
    NavMeshSettings s;
    NavMeshBuildResult r = NavMeshBuilder::Build(in, s);
    EXPECT_TRUE(r) << r.error;
    return std::shared_ptr<NavMesh>(std::move(r.mesh));
}

inline bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The world fixture with a navigation mesh installed.
class NavWorldTest : public hc_test::WorldFixture {
protected:
    void TearDown() override {
        WorldFixture::TearDown();
        NavigationSystem::Get().SetNavMesh(nullptr);
    }
    void Install(const NavMeshInput& in) {
        mesh = Build(in);
        NavigationSystem::Get().SetNavMesh(mesh);
    }
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(dt);
    }
    // Whether a warning or an error says `part`.
    bool Complained(std::string_view part) const { return Logged(part, LogLevel::Warning); }

    std::shared_ptr<NavMesh> mesh;
};

}  // namespace navtest
