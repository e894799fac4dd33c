// The navigation components as a scene brings them: made by type name with their
// designer fields from data, and a small scene file with ground, a wall, a surface and
// an agent that loads, builds its mesh beside the scene and walks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "NavTestLevel.h"
#include "StubLoadContext.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

// Level geometry for these tests: a solid box, as a static collider would give.
class NavTestBlock : public Component {
    HC_COMPONENT(NavTestBlock, Component)
public:
    // Offset in the object's local space. CollectBlocks runs it through the transform, so moving
    // the object moves the box with it.
    Vec3 center{0.0f};
    // Full edge lengths before scaling. CollectBlocks halves them because AddBox is given half
    // extents.
    Vec3 size{1.0f};
};
// The names given here are the keys the scene data uses under "fields", so renaming one means
// changing the JSON in the tests below too.
HC_DEFINE_COMPONENT(NavTestBlock) {
    t.field("center", &NavTestBlock::center).field("size", &NavTestBlock::size);
}

// Turns every enabled block on an accepted object into one world-space box. The fixture registers
// it as a collector, which is how a surface's build finds the test geometry.
void CollectBlocks(const Scene& scene, const NavMeshGeometryFilter& filter, NavMeshInput& out) {
    for (GameObject* go : scene.AllObjects()) {
        if (!filter.Accepts(*go)) continue;
        for (NavTestBlock* b : go->GetComponents<NavTestBlock>()) {
            if (!b->enabled()) continue;
            const Transform& t = go->transform();
            // The centre takes the whole transform, while the extents take only the scale and the
            // rotation goes in separately. For an unscaled ground of size (20, 0.5, 20) centred at
            // y -0.25, the half extents are (10, 0.25, 10), which puts its top face at y = 0 where
            // the agents stand.
            out.AddBox(t.TransformPoint(b->center), b->size * 0.5f * t.lossyScale(), t.rotation());
        }
    }
}

// Gives each test an empty content folder and a user cache folder under one temporary root. The
// collector, cache directory, content directory and scene manager are global state, so whatever a
// test sets there has to be undone in TearDown or it would leak into the next test.
class NavComponentTest : public NavWorldTest {
protected:
    void SetUp() override {
        NavWorldTest::SetUp();
        NavMeshGeometry::AddCollector("test blocks", &CollectBlocks);
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so it is emptied before each one; a cached mesh left behind could turn
        // an expected build into a cache read.
        root = fs::temp_directory_path() / fmt::format("hc-navscene-{}", ::getpid());
        fs::remove_all(root);
        fs::create_directories(root / "content" / "scenes");
        NavMeshCache::SetUserCacheDirectory(root / "user");
    }
    void TearDown() override {
        NavWorldTest::TearDown();
        // Must be the same name SetUp registered, as the name is all that identifies the collector
        // here.
        NavMeshGeometry::RemoveCollector("test blocks");
        NavMeshCache::ResetUserCacheDirectory();
        SceneManager::Reset();
        ResetContentDir();
        // Deleted last, once the cache and content settings no longer point into it.
        fs::remove_all(root);
    }
    // Takes a path relative to the content folder. The stream is a temporary, so the file is
    // flushed and closed before the next statement can load it. The parent folder must exist
    // already, since ofstream creates none.
    void Write(const fs::path& rel, const std::string& text) const {
        std::ofstream(root / "content" / rel) << text;
    }
    fs::path root;
};

}  // namespace

TEST_F(NavComponentTest, ComponentsMadeByTypeNameTakeTheirDesignerFields) {
    Scene& scene = World::Get().ActiveScene();
    hc_test::StubLoadContext ctx;
    GameObject& ground = scene.CreateObject("Ground");
    // The ground has to be there before the surface is added, because the surface builds its mesh
    // as soon as it is enabled and collects what exists at that moment.
    ctx.Add(ground, "NavTestBlock", Json{{"center", {0, -0.25, 0}}, {"size", {20, 0.5, 20}}});
    GameObject& level = scene.CreateObject("Level");
    auto* surface = static_cast<NavMeshSurface*>(
        ctx.Add(level, "NavMeshSurface", Json{{"agentRadius", 0.4}, {"useCache", false}}));
    ASSERT_NE(surface, nullptr);
    EXPECT_FLOAT_EQ(surface->agentRadius, 0.4f);
    ASSERT_NE(surface->navMesh(), nullptr) << "the surface builds when it is enabled";
    // Building also makes the mesh the one the navigation system hands to agents, so the guard
    // added next has something to stand on.
    EXPECT_EQ(NavigationSystem::Get().navMesh(), surface->navMesh());

    GameObject& guard = scene.CreateObject("Guard");
    guard.transform().setPosition(Vec3(-4, 0, -4));
    auto* agent = static_cast<NavMeshAgent*>(ctx.Add(guard, "NavMeshAgent",
                                                     Json{{"speed", 6.0},
                                                          {"acceleration", 20.0},
                                                          {"stoppingDistance", 0.75},
                                                          {"autoBraking", true},
                                                          {"radius", 0.4},
                                                          {"angularSpeed", 720.0}}));
    ASSERT_NE(agent, nullptr);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    EXPECT_FLOAT_EQ(agent->speed, 6.0f);
    EXPECT_FLOAT_EQ(agent->stoppingDistance, 0.75f);
    // A wrongly typed value is refused with its path, the default kept.
    GameObject& scout = scene.CreateObject("Scout");
    scout.transform().setPosition(Vec3(-8, 0, 8));  // out of the guard's way
    ctx.Add(scout, "NavMeshAgent", Json{{"speed", "fast"}});
    // Compared with a freshly constructed agent rather than a number, so the test holds when the
    // default speed is changed.
    EXPECT_FLOAT_EQ(scout.GetComponent<NavMeshAgent>()->speed, NavMeshAgent().speed);
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find("/fields/speed"), std::string::npos);

    // Operations by name, as messages and animation events reach them.
    EXPECT_TRUE(guard.SendMessage("SetDestination", Vec3(4, 0, 4),
                                  SendMessageOptions::DontRequireReceiver));
    // The frame limit makes a stuck agent fail the expectation below instead of hanging the test.
    for (int i = 0; i < 600 && !agent->hasArrived(); ++i) Frames(1);
    EXPECT_TRUE(agent->hasArrived());
    EXPECT_LE(agent->remainingDistance(), 0.75f);
    // From (-4, -4) to (4, 4) the agent moves 8 along x and 8 along z, a yaw of atan2(8, 8) = 45
    // degrees.
    EXPECT_NEAR(agent->transform().eulerAngles().y, 45.0f, 2.0f) << "faces the way it walked";
}

TEST_F(NavComponentTest, SceneFileLoadsBuildsItsMeshBesideTheSceneAndRuns) {
    Write("build.json", R"({"scenes": ["Yard"]})");
    // The wall is 16 long and centred at z = -2, so it covers z -10 to 6 on a floor reaching from
    // -10 to 10. The only way from the guard's side to the other is the gap beyond z = 6.
    Write("scenes/Yard.json", R"({
      "format": 1,
      "objects": [
        {"name": "Level", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.5}}],
         "children": [
           {"name": "Ground", "components": [{"type": "NavTestBlock",
             "fields": {"center": [0, -0.25, 0], "size": [20, 0.5, 20]}}]},
           {"name": "Wall", "transform": {"position": [0, 1, -2]},
            "components": [{"type": "NavTestBlock", "fields": {"size": [0.5, 2, 16]}}]}]},
        {"name": "Guard", "transform": {"position": [-5, 0, -5]},
         "components": [{"type": "NavMeshAgent", "fields": {"stoppingDistance": 0.5}}]}
      ]
    })");
    SetContentDir(root / "content");
    const fs::path scenes = root / "content" / "scenes";

    // Lives outside the loop so that the second run can compare its file with the one the first
    // run wrote.
    fs::path cache;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first load builds" : "second load reads the cache");
        LoadResult r = SceneManager::LoadScene("Yard");
        ASSERT_TRUE(r.ok()) << r.FullText();
        Frames(1);
        GameObject* level = SceneManager::GetActiveScene().FindPath("Level");
        GameObject* guard = SceneManager::GetActiveScene().FindPath("Guard");
        ASSERT_TRUE(level && guard);
        auto* surface = level->GetComponent<NavMeshSurface>();
        ASSERT_NE(surface->navMesh(), nullptr);
        EXPECT_EQ(surface->loadedFromCache(), run == 1);
        if (run == 0) cache = surface->cacheFile();
        // Trivially true in the first run; in the second it shows that unchanged geometry leads to
        // the same file.
        EXPECT_EQ(surface->cacheFile(), cache);
        EXPECT_EQ(cache.parent_path(), scenes);
        EXPECT_TRUE(cache.filename().string().starts_with("Yard.")) << cache;
        EXPECT_TRUE(fs::exists(cache));

        auto* agent = guard->GetComponent<NavMeshAgent>();
        ASSERT_TRUE(agent->SetDestination(Vec3(5, 0, -5)));
        for (int i = 0; i < 900 && !agent->hasArrived(); ++i) Frames(1);
        EXPECT_TRUE(agent->hasArrived());
        EXPECT_LE(agent->remainingDistance(), 0.5f);
        // The stopping distance of 0.5 plus 0.05 of slack, measured from the real position as a
        // check on the agent's own figure.
        EXPECT_LT(glm::distance(guard->transform().position(), Vec3(5, 0, -5)), 0.55f);
    }
    EXPECT_EQ(TakeProblems(), hc_test::Lines{});
}

TEST_F(NavComponentTest, GeometrySwitchedOnAfterLoadIsWalkedRoundOnceTheSceneRebuilds) {
    // A mission layout's covers: inactive in the file, switched on when the mission starts.
    Write("build.json", R"({"scenes": ["Yard"]})");
    // The cover stands on the floor from y 0 to 1.2 and spans x -6 to 6, leaving 4 m of floor free
    // at either end. The route is therefore longer once it is active, but still complete.
    Write("scenes/Yard.json", R"({
      "format": 1,
      "objects": [
        {"name": "Level", "components": [{"type": "NavMeshSurface", "fields": {"agentRadius": 0.5}}],
         "children": [
           {"name": "Ground", "components": [{"type": "NavTestBlock",
             "fields": {"center": [0, -0.25, 0], "size": [20, 0.5, 20]}}]}]},
        {"name": "Layout", "active": false, "children": [
           {"name": "Cover", "transform": {"position": [0, 0.6, 0]},
            "components": [{"type": "NavTestBlock", "fields": {"size": [12, 1.2, 0.6]}}]}]}
      ]
    })");
    SetContentDir(root / "content");
    ASSERT_TRUE(SceneManager::LoadScene("Yard").ok());
    Frames(1);
    Scene& scene = SceneManager::GetActiveScene();
    auto* surface = scene.FindPath("Level")->GetComponent<NavMeshSurface>();
    // Sums the legs from the start through each corner. The start is taken by value because it
    // moves along as the previous point.
    auto length = [](const std::vector<Vec3>& corners, Vec3 from) {
        float sum = 0.0f;
        for (const Vec3& c : corners) {
            sum += glm::distance(from, c);
            from = c;
        }
        return sum;
    };
    const Vec3 from(0, 0, -4), to(0, 0, 4);
    std::vector<Vec3> corners;
    ASSERT_EQ(NavigationSystem::Get().navMesh()->CalculatePath(from, to, corners), NavMeshPathStatus::Complete);
    EXPECT_NEAR(length(corners, from), 8.0f, 0.3f) << "nothing in the way yet";
    // Remembered so the later rebuilds can be checked against it: a different file with the cover
    // on, this one again with it off.
    const fs::path bare = surface->cacheFile();

    scene.FindPath("Layout")->SetActive(true);
    // Switching the object on does not by itself get the new geometry into the mesh here; the
    // rebuild does. It returns the number of surfaces handled, and this scene has one.
    EXPECT_EQ(NavMeshSurface::RebuildAll(&scene), 1);
    ASSERT_EQ(NavigationSystem::Get().navMesh(), surface->navMesh());
    ASSERT_EQ(NavigationSystem::Get().navMesh()->CalculatePath(from, to, corners), NavMeshPathStatus::Complete);
    // Even a path touching the cover's corners at x = 6, z = -0.3 and 0.3 measures about 7.05 +
    // 0.6 + 7.05 = 14.7, well above the straight 8.
    EXPECT_GT(length(corners, from), 12.0f) << "the path goes round the cover";
    EXPECT_FALSE(surface->loadedFromCache());
    EXPECT_NE(surface->cacheFile(), bare) << "each geometry keeps its own cache";
    EXPECT_TRUE(fs::exists(bare));

    // The bare street again (another mission of the scene): read back, not rebuilt.
    scene.FindPath("Layout")->SetActive(false);
    // A surface counts as rebuilt even when its mesh comes from the cache, so this is 1 again.
    EXPECT_EQ(NavMeshSurface::RebuildAll(&scene), 1);
    EXPECT_TRUE(surface->loadedFromCache());
    EXPECT_EQ(surface->cacheFile(), bare);
    // A null scene is accepted and rebuilds nothing.
    EXPECT_EQ(NavMeshSurface::RebuildAll(nullptr), 0);
    EXPECT_TRUE(TakeProblems().empty()) << "nothing logged";
}
