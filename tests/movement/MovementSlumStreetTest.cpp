// The slum district as shipped: its navigation mesh carries mission 1's player from the create
// spot through every cover to the last one, and every soldier of the mission from where it
// appears to its own cover.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "GameFixture.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPhysicsGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "state/StaticVariables.h"

namespace fs = std::filesystem;

namespace {

// Height is left out, so a path corner lying a little above or below a marker still counts as
// being at it: (0, 5, 0) and (3, 0, 4) are 5 apart here.
float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(engine::Vec2(a.x - b.x, a.z - b.z)); }

class MovementSlumStreetTest : public hc_test::GameFixture {
protected:
    // The folder and its resolver have to be in place before the scene loads, or the mesh cache
    // would not go there. A fatal failure in here keeps gtest from running the test body, which is
    // why the tests use `mesh` without checking it again.
    void SetUp() override {
        engine::NavMeshPhysicsGeometry::Install();
        GameFixture::SetUp();
        UseShippedContent();
        // The mesh cache goes to a scratch folder, never beside the checked-in scene.
        cache = fs::temp_directory_path() / ("hc-movement-" + std::to_string(::getpid()));
        fs::create_directories(cache);
        engine::NavMeshSurface::SetSceneDirectoryResolver([this](const engine::Scene&) { return cache; });
        // Only the street is wanted here, not a mission running in it.
        StaticVariables::iSelectedLevel(1);
        const engine::LoadResult r = engine::SceneManager::LoadScene("Slum city_Baking");
        ASSERT_TRUE(r.ok()) << r.FullText();
        engine::World::Get().RunFrame(1.0f / 60.0f);
        mesh = engine::NavigationSystem::Get().navMesh();
        ASSERT_NE(mesh, nullptr) << "the street builds a navigation mesh";
    }
    void TearDown() override {
        GameFixture::TearDown();
        // The resolver's lambda captured this fixture, so it must be taken out before the fixture
        // is destroyed. The folder goes last, once nothing points to it.
        engine::NavMeshSurface::SetSceneDirectoryResolver(nullptr);
        fs::remove_all(cache);
    }
    // Gives the world position of a marker, with `path` taken relative to "Levels". A missing
    // marker records a failure and yields the origin, so the caller runs on and may report a
    // second, misleading path failure after it.
    static engine::Vec3 At(const std::string& path) {
        engine::GameObject* levels = engine::GameObject::Find("Levels");
        EXPECT_NE(levels, nullptr);
        engine::Transform* t = levels ? levels->transform().Find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? t->position() : engine::Vec3(0.0f);
    }
    fs::path cache;
    engine::NavMesh* mesh = nullptr;
};

}  // namespace

TEST_F(MovementSlumStreetTest, EveryCoverOfMissionOneIsReachableFromTheLast) {
    // Five stops make four legs: leg 1 runs from the create spot to the first point's Shoot
    // marker, leg 4 from the third point's to the fourth's.
    std::vector<engine::Vec3> route{At("Level 1/Point 1/Create")};
    for (int p = 1; p <= 4; ++p) route.push_back(At("Level 1/Point " + std::to_string(p) + "/Shoot"));
    for (size_t i = 1; i < route.size(); ++i) {
        std::vector<engine::Vec3> corners;
        EXPECT_EQ(mesh->CalculatePath(route[i - 1], route[i], corners), engine::NavMeshPathStatus::Complete) << "leg " << i;
        ASSERT_FALSE(corners.empty());
        EXPECT_LT(Flat(corners.back(), route[i]), 0.3f) << "leg " << i << " ends at its cover spot";
    }
}

TEST_F(MovementSlumStreetTest, EverySoldierOfMissionOneCanReachItsCover) {
    for (int p = 1; p <= 4; ++p)
        for (int a = 1;; ++a) {
            // The inner loop has no upper bound and stops at the first number without a "Create"
            // marker, so the soldiers of a point must be numbered from 1 without gaps.
            const std::string base = "Level 1/Point " + std::to_string(p) + "/AI " + std::to_string(a);
            engine::GameObject* levels = engine::GameObject::Find("Levels");
            if (!levels->transform().Find(base + " Create")) break;
            std::vector<engine::Vec3> corners;
            EXPECT_EQ(mesh->CalculatePath(At(base + " Create"), At(base + " Cover"), corners), engine::NavMeshPathStatus::Complete)
                << base;
        }
}

TEST_F(MovementSlumStreetTest, AnAgentWalksFromTheFirstPointToTheLast) {
    const engine::Vec3 from = At("Level 1/Point 1/Create");
    const engine::Vec3 to = At("Level 1/Point 4/Shoot");
    engine::GameObject& walker = engine::World::Get().ActiveScene().CreateObject("Walker");
    walker.transform().setPosition(from);
    auto* agent = walker.AddComponent<engine::NavMeshAgent>();
    agent->speed = 6.0f;
    agent->radius = 0.45f;
    agent->stoppingDistance = 0.3f;
    engine::World::Get().RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(agent->SetDestination(to));
    // The cap is 3600 frames of 1/30 second, or 120 simulated seconds, so a stuck agent fails the
    // check below instead of hanging the run.
    for (int i = 0; i < 60 * 60 && !agent->hasArrived(); ++i) engine::World::Get().RunFrame(1.0f / 30.0f);
    EXPECT_TRUE(agent->hasArrived());
    // Slightly wider than the agent's stopping distance of 0.3, since he may rightly halt that far
    // short.
    EXPECT_LT(Flat(walker.transform().position(), to), 0.4f);
}
