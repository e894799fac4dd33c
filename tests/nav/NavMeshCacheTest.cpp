// The navigation mesh cache beside a scene: reused while the geometry stays, one mesh per
// geometry (each mission's covers make their own), a small set kept per scene, and a damaged
// or foreign file never trusted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "NavTestLevel.h"
#include "engine/nav/NavMeshCache.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               fmt::format("hc-navcache-{}-{}", ::getpid(),
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "user");
        NavMeshCache::SetUserCacheDirectory(root / "user");
        where.sceneDirectory = root / "scenes";
        where.sceneName = "Arena";
    }
    void TearDown() override {
        NavMeshCache::ResetUserCacheDirectory();
        fs::remove_all(root);
    }
    fs::path SceneCache(const NavMeshInput& level) const {
        return root / "scenes" / fmt::format("Arena.{:016x}.navmesh", NavMeshCache::Key(level, settings));
    }
    static std::vector<char> ReadAll(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteAll(const fs::path& f, const std::vector<char>& b) {
        std::ofstream out(f, std::ios::binary | std::ios::trunc);
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
    }

    fs::path root;
    NavMeshCacheLocation where;
    NavMeshSettings settings;
};

}  // namespace

TEST_F(NavMeshCacheTest, UnchangedGeometryIsReadBackAndChangedGeometryRebuilds) {
    const NavMeshInput level = WallLevel();
    NavMeshCacheResult first = NavMeshCache::LoadOrBuild(level, settings, where);
    ASSERT_TRUE(first) << first.error;
    EXPECT_FALSE(first.fromCache);
    EXPECT_EQ(first.file, SceneCache(level));
    EXPECT_TRUE(first.warnings.empty());

    NavMeshCacheResult second = NavMeshCache::LoadOrBuild(level, settings, where);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.mesh->ContentHash(), first.mesh->ContentHash());

    // A wall moved by a metre: a different mesh, built and cached afresh in a file of its own.
    NavMeshInput moved;
    AddFloor(moved);
    moved.AddBox(Vec3(1.0f, 1.0f, -2.0f), Vec3(0.25f, 1.0f, 8.0f));
    NavMeshCacheResult third = NavMeshCache::LoadOrBuild(moved, settings, where);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third.fromCache);
    EXPECT_NE(third.mesh->ContentHash(), first.mesh->ContentHash());
    EXPECT_TRUE(third.warnings.empty());
    EXPECT_EQ(third.file, SceneCache(moved));
    EXPECT_TRUE(NavMeshCache::LoadOrBuild(moved, settings, where).fromCache);

    // Other build settings count as a change too.
    NavMeshSettings wider = settings;
    wider.agentRadius = 0.8f;
    EXPECT_FALSE(NavMeshCache::LoadOrBuild(moved, wider, where).fromCache);
}

TEST_F(NavMeshCacheTest, EachGeometryOfASceneKeepsItsOwnMesh) {
    // One street, two missions: each switches its own covers on. Going back and forth reads
    // both from the cache instead of rebuilding the one the other replaced.
    NavMeshInput missionA = WallLevel();
    missionA.AddBox(Vec3(5.0f, 0.5f, 5.0f), Vec3(1.3f, 0.5f, 0.4f));
    NavMeshInput missionB = WallLevel();
    missionB.AddBox(Vec3(-5.0f, 0.5f, -3.0f), Vec3(1.5f, 0.6f, 0.3f));
    const NavMeshCacheResult a = NavMeshCache::LoadOrBuild(missionA, settings, where);
    const NavMeshCacheResult b = NavMeshCache::LoadOrBuild(missionB, settings, where);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a.fromCache);
    EXPECT_FALSE(b.fromCache);
    EXPECT_NE(a.file, b.file);
    for (int round = 0; round < 2; ++round) {
        const NavMeshCacheResult againA = NavMeshCache::LoadOrBuild(missionA, settings, where);
        const NavMeshCacheResult againB = NavMeshCache::LoadOrBuild(missionB, settings, where);
        EXPECT_TRUE(againA.fromCache && againB.fromCache) << "round " << round;
        EXPECT_EQ(againA.mesh->ContentHash(), a.mesh->ContentHash());
        EXPECT_EQ(againB.mesh->ContentHash(), b.mesh->ContentHash());
        EXPECT_TRUE(againA.warnings.empty() && againB.warnings.empty());
    }
}

TEST_F(NavMeshCacheTest, AFolderKeepsASmallSetOfMeshesPerScene) {
    // Meshes of earlier geometry pile up as a level is worked on: past the limit the ones
    // used longest ago go, never the one just written, never another scene's, and the
    // single-file cache of earlier builds goes too.
    const fs::path dir = root / "scenes";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24);
    std::vector<fs::path> fakes;
    for (int i = 0; i < NavMeshCache::kMeshesPerScene + 4; ++i) {
        fakes.push_back(dir / fmt::format("Arena.{:016x}.navmesh", 0x1000u + static_cast<unsigned>(i)));
        WriteAll(fakes.back(), {'x'});
        fs::last_write_time(fakes.back(), old + std::chrono::minutes(i));
    }
    const std::vector<fs::path> others = {dir / "Arena 2.0000000000001000.navmesh", dir / "Arena.navmesh.txt",
                                          dir / "Arena.12.navmesh", dir / "Yard.navmesh"};
    for (const fs::path& f : others) WriteAll(f, {'x'});
    WriteAll(dir / "Arena.navmesh", {'x'});

    const NavMeshInput level = WallLevel();
    const NavMeshCacheResult r = NavMeshCache::LoadOrBuild(level, settings, where);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.file, SceneCache(level));
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("Arena.") && name.ends_with(".navmesh") && name.size() == 30) ++kept;
    }
    EXPECT_EQ(kept, NavMeshCache::kMeshesPerScene);
    EXPECT_TRUE(fs::exists(r.file));
    for (size_t i = 0; i < fakes.size(); ++i)
        EXPECT_EQ(fs::exists(fakes[i]), i >= 5) << "the oldest go first: " << fakes[i].filename();
    for (const fs::path& f : others) EXPECT_TRUE(fs::exists(f)) << f.filename();
    EXPECT_FALSE(fs::exists(dir / "Arena.navmesh"));

    // Reading a mesh marks it as used: though written first, it outlives the unused ones.
    const fs::path reread = fakes[5];
    fs::last_write_time(r.file, old - std::chrono::hours(1));
    ASSERT_TRUE(NavMeshCache::LoadOrBuild(level, settings, where).fromCache);
    NavMeshInput another = WallLevel();
    AddFloor(another, 30.0f);
    ASSERT_TRUE(NavMeshCache::LoadOrBuild(another, settings, where));
    EXPECT_TRUE(fs::exists(r.file)) << "read just now, so kept";
    EXPECT_FALSE(fs::exists(reread)) << "the oldest unused one went";
}

TEST_F(NavMeshCacheTest, DamagedCacheIsRebuiltWithAWarning) {
    const NavMeshInput level = WallLevel();
    ASSERT_TRUE(NavMeshCache::LoadOrBuild(level, settings, where));
    const std::vector<char> good = ReadAll(SceneCache(level));
    ASSERT_GT(good.size(), 200u);
    const uint64_t goodHash = NavMeshCache::LoadOrBuild(level, settings, where).mesh->ContentHash();

    auto flip = [&](size_t at) {
        std::vector<char> b = good;
        b[at] = static_cast<char>(b[at] ^ 0x5a);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<char> bytes;
        const char* warning;
    } cases[] = {
        {"empty file", {}, "cut short"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "cut short"},
        {"wrong magic", flip(0), "not a navigation mesh cache"},
        {"cut in the middle",
         std::vector<char>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "cut short"},
        {"a flipped byte in the mesh", flip(good.size() / 2), "damaged"},
        {"a flipped key", flip(9), "other geometry"},
        {"trailing bytes",
         [&] {
             auto b = good;
             b.push_back('x');
             return b;
         }(),
         "bytes after"},
    };
    for (const Case& c : cases) {
        WriteAll(SceneCache(level), c.bytes);
        NavMeshCacheResult r = NavMeshCache::LoadOrBuild(level, settings, where);
        ASSERT_TRUE(r) << c.what;
        EXPECT_FALSE(r.fromCache) << c.what;
        EXPECT_EQ(r.mesh->ContentHash(), goodHash) << c.what;
        ASSERT_FALSE(r.warnings.empty()) << c.what;
        EXPECT_NE(r.warnings[0].find(c.warning), std::string::npos)
            << c.what << ": " << r.warnings[0];
        // The damaged file was replaced by a good one.
        EXPECT_TRUE(NavMeshCache::LoadOrBuild(level, settings, where).fromCache) << c.what;
    }
}

TEST_F(NavMeshCacheTest, UnwritableSceneFolderUsesTheUserCacheFolder) {
    // A folder that cannot be made (a file stands in its path) is unwritable even for root.
    WriteAll(root / "blocker", {'x'});
    where.sceneDirectory = root / "blocker" / "scenes";
    const NavMeshInput level = WallLevel();
    NavMeshCacheResult first = NavMeshCache::LoadOrBuild(level, settings, where);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first.fromCache);
    EXPECT_EQ(first.file.parent_path(), root / "user");
    EXPECT_TRUE(first.warnings.empty());
    NavMeshCacheResult second = NavMeshCache::LoadOrBuild(level, settings, where);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.file, first.file);

    // A scene folder holding only the meshes of other geometry falls back on the user's cache.
    where.sceneDirectory = root / "scenes";
    NavMeshInput other;
    AddFloor(other, 12.0f);
    ASSERT_TRUE(NavMeshCache::LoadOrBuild(other, settings, where));  // scenes/Arena.<other>.navmesh
    const fs::path userFile = NavMeshCache::Candidates(where, NavMeshCache::Key(level, settings)).back();
    std::string error;
    ASSERT_TRUE(
        NavMeshCache::Write(userFile, NavMeshCache::Key(level, settings), *first.mesh, error))
        << error;
    NavMeshCacheResult third = NavMeshCache::LoadOrBuild(level, settings, where);
    EXPECT_TRUE(third.fromCache);
    EXPECT_EQ(third.file, userFile);
    EXPECT_TRUE(third.warnings.empty());
}

TEST_F(NavMeshCacheTest, SceneNamesThatAreNotPlainNamesNeverBecomePaths) {
    for (const char* name : {"../Arena", "a/b", "", ".hidden", "C:x"}) {
        where.sceneName = name;
        EXPECT_TRUE(NavMeshCache::Candidates(where, 1).empty()) << name;
        NavMeshCacheResult r = NavMeshCache::LoadOrBuild(WallLevel(), settings, where);
        EXPECT_TRUE(r) << name;  // still builds, just is not cached
        EXPECT_TRUE(r.file.empty()) << name;
    }
}
