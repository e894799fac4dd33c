// Static colliders become the navigation mesh: a scene file with ground, a wall, a
// mesh-collider walkway, a crate on a body and a trigger volume, walked by an agent.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NavTestLevel.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshPhysicsGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/runtime/GameObject.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

// Writes a small scene to a temporary content directory, loads it through the scene manager and
// checks which of its colliders become walkable floor, then has an agent walk the result. The
// fixture must write the files and point the content directory at them before the test loads the
// scene by name. After one frame the test reads the mesh from the navigation system, probes it
// with point samples and rays, and steps the world until the agent arrives.
constexpr const char* kYard = R"({
  "format": 1,
  "objects": [
    {"name": "Level", "components": [{"type": "NavMeshSurface", "fields": {"useCache": false}}],
     "children": [
       {"name": "Ground", "transform": {"position": [0, -0.25, 0]},
        "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.5, 20]}}]},
       {"name": "Wall", "transform": {"position": [0, 1, -2]},
        "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 2, 16]}}]},
       {"name": "Walkway", "transform": {"position": [12, 0, 0]},
        "components": [{"type": "MeshCollider", "fields": {
          "vertices": [[-2, 0, -2], [-2, 0, 2], [2, 0, 2], [2, 0, -2]],
          "indices": [0, 1, 2, 0, 2, 3]}}]},
       {"name": "Crate", "transform": {"position": [-5, 0.5, 5]},
        "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2]}},
                       {"type": "Rigidbody", "fields": {"mass": 5}}]},
       {"name": "Alarm", "transform": {"position": [5, 1, -5]},
        "components": [{"type": "BoxCollider", "fields": {"size": [3, 2, 3], "isTrigger": true}}]}]},
    {"name": "Guard", "transform": {"position": [-5, 0, -5]},
     "components": [{"type": "NavMeshAgent", "fields": {"stoppingDistance": 0.25}}]}
  ]
})";

class NavPhysicsGeometryTest : public NavWorldTest {
protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        NavMeshPhysicsGeometry::Install();
        // The process id keeps test processes running side by side out of each other's
        // directories; the removal below clears what an earlier process with the same id may have
        // left.
        root = fs::temp_directory_path() / fmt::format("hc-navphys-{}", ::getpid());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        // The temporary stream closes at the end of the statement, so both files are complete on
        // disk before the content directory is switched to them.
        std::ofstream(root / "build.json") << R"({"scenes": ["Yard"]})";
        std::ofstream(root / "scenes" / "Yard.json") << kYard;
        SetContentDir(root);
    }
    void TearDown() override {
        NavWorldTest::TearDown();
        SceneManager::Reset();
        ResetContentDir();
        // Deleted last, once the content directory no longer points here.
        fs::remove_all(root);
    }
    fs::path root;
};

}  // namespace

TEST_F(NavPhysicsGeometryTest, StaticCollidersMakeTheMeshAndMovingOnesAndTriggersDoNot) {

    LoadResult r = SceneManager::LoadScene("Yard");
    ASSERT_TRUE(r.ok()) << r.FullText();
    Frames(1);
    NavMesh* mesh = NavigationSystem::Get().navMesh();
    ASSERT_NE(mesh, nullptr);

    Vec3 on;
    // The walkway beyond the ground's edge is walkable; the wall's top is not (too narrow).
    EXPECT_TRUE(mesh->SamplePosition(Vec3(12, 0, 0), 0.2f, on));
    // The wall is centred at y = 1 and 2 high, so its top is at y = 2; with a reach of 0.5 the
    // ground below cannot answer instead.
    EXPECT_FALSE(mesh->SamplePosition(Vec3(0, 2, -4), 0.5f, on));
    // The crate is carried by a body: the floor under it stays walkable, its top is no floor.
    ASSERT_TRUE(mesh->SamplePosition(Vec3(-5, 0, 5), 0.2f, on));
    EXPECT_NEAR(on.y, 0.0f, 0.05f);
    // The crate's top is at 0.5 + 0.5 = 1, and a reach of 0.2 keeps the floor a metre below out of
    // the answer.
    EXPECT_FALSE(mesh->SamplePosition(Vec3(-5, 1, 5), 0.2f, on));
    // The trigger blocks nothing.
    NavMeshHit hit;
    // The trigger spans x = 3.5 to 6.5 and z = -6.5 to -3.5, so this ray runs right through it.
    EXPECT_FALSE(mesh->Raycast(Vec3(2, 0, -5), Vec3(8, 0, -5), hit));
    // The wall does.
    EXPECT_TRUE(mesh->Raycast(Vec3(-5, 0, -5), Vec3(5, 0, -5), hit));

    auto* guard = SceneManager::GetActiveScene().FindPath("Guard")->GetComponent<NavMeshAgent>();
    // The ground ends at x = 10, where the walkway (x = 10 to 14) begins, so the route rounds the
    // wall's end at z = 6 and then crosses from one collider to the other.
    ASSERT_TRUE(guard->SetDestination(Vec3(12, 0, 1)));
    // At the default 1/60 s per frame this allows 25 simulated seconds, so an agent that never
    // arrives fails the test instead of hanging it.
    for (int i = 0; i < 1500 && !guard->hasArrived(); ++i) Frames(1);
    EXPECT_TRUE(guard->hasArrived());
    EXPECT_EQ(guard->pathStatus(), NavMeshPathStatus::Complete);
    EXPECT_LE(guard->remainingDistance(), 0.25f);
    EXPECT_LT(glm::distance(guard->transform().position(), Vec3(12, 0, 1)), 0.3f);
    EXPECT_EQ(TakeProblems(), hc_test::Lines{});
}
