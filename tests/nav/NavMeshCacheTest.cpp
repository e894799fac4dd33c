// The navigation mesh cache beside a scene: reused while the geometry stays, rebuilt
// when it changes, and a damaged or foreign file never trusted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "NavTestLevel.h"
#include "engine/nav/NavMeshCache.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

// Calls LoadOrBuild against real files in a fresh temporary folder and judges each result by where
// it came from, which file it names, its warnings and the mesh's content hash. SetUp makes one
// folder beside the scene and one for the user, and the tests then overwrite, block or pre-fill
// the cache files there. Calls within a test build on each other: what one call leaves on disk
// decides whether the next reads or rebuilds. The user folder is a static setting of the cache, so
// TearDown must put it back.
class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        root = fs::temp_directory_path() /
               fmt::format("hc-navcache-{}-{}", ::getpid(),
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A cache left by an aborted run with the same process id would turn the expected first
        // build into a hit.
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
    fs::path SceneCache() const { return root / "scenes" / "Arena.navmesh"; }
    static std::vector<char> ReadAll(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        // Stream buffer iterators keep whitespace bytes. A file that cannot be opened gives an
        // empty vector, which the size check in the damage test catches.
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
    EXPECT_EQ(first.file, SceneCache());
    EXPECT_TRUE(first.warnings.empty());

    NavMeshCacheResult second = NavMeshCache::LoadOrBuild(level, settings, where);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.mesh->ContentHash(), first.mesh->ContentHash());

    // A wall moved by a metre: a different mesh, built and cached afresh.
    NavMeshInput moved;
    AddFloor(moved);
    // AddBox takes a centre and half extents, so this wall covers x 0.75 to 1.25 and z -10 to 6.
    // Only x differs from WallLevel, so the key has to depend on coordinates and not just on
    // triangle counts.
    moved.AddBox(Vec3(1.0f, 1.0f, -2.0f), Vec3(0.25f, 1.0f, 8.0f));
    NavMeshCacheResult third = NavMeshCache::LoadOrBuild(moved, settings, where);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third.fromCache);
    EXPECT_NE(third.mesh->ContentHash(), first.mesh->ContentHash());
    ASSERT_EQ(third.warnings.size(), 1u);
    EXPECT_NE(third.warnings[0].find("other geometry"), std::string::npos) << third.warnings[0];
    // The rebuild replaced the stale file under the same name, so the same input now hits.
    EXPECT_TRUE(NavMeshCache::LoadOrBuild(moved, settings, where).fromCache);

    // Other build settings count as a change too.
    NavMeshSettings wider = settings;
    // The geometry is the one just cached; only the settings can cause this miss.
    wider.agentRadius = 0.8f;
    EXPECT_FALSE(NavMeshCache::LoadOrBuild(moved, wider, where).fromCache);
}

TEST_F(NavMeshCacheTest, DamagedCacheIsRebuiltWithAWarning) {
    const NavMeshInput level = WallLevel();
    ASSERT_TRUE(NavMeshCache::LoadOrBuild(level, settings, where));
    const std::vector<char> good = ReadAll(SceneCache());
    // Keeps the fixed offsets 0 and 9 and the halfway cuts below inside the file.
    ASSERT_GT(good.size(), 200u);
    const uint64_t goodHash = NavMeshCache::LoadOrBuild(level, settings, where).mesh->ContentHash();

    auto flip = [&](size_t at) {
        std::vector<char> b = good;
        // XOR with a non-zero value changes the byte whatever it held; writing a constant could
        // leave it as it was.
        b[at] = static_cast<char>(b[at] ^ 0x5a);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<char> bytes;
        // Text expected within the first warning, so a file refused for a different reason still
        // fails the case.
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
        WriteAll(SceneCache(), c.bytes);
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
    // Only the folder is checked; the file's name in the user folder is left to the cache.
    EXPECT_EQ(first.file.parent_path(), root / "user");
    EXPECT_TRUE(first.warnings.empty());
    NavMeshCacheResult second = NavMeshCache::LoadOrBuild(level, settings, where);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.file, first.file);

    // A shipped cache beside the scene that has gone stale is passed over for the good one.
    where.sceneDirectory = root / "scenes";
    NavMeshInput other;
    AddFloor(other, 12.0f);
    ASSERT_TRUE(
        NavMeshCache::LoadOrBuild(other, settings, where));  // scenes/Arena.navmesh, other key
    // The user folder's entry comes last in the list, after the one beside the scene.
    const fs::path userFile = NavMeshCache::Candidates(where).back();
    std::string error;
    // Written directly because LoadOrBuild would replace the stale file beside the scene, which is
    // writable again, and leave nothing to pass over.
    ASSERT_TRUE(
        NavMeshCache::Write(userFile, NavMeshCache::Key(level, settings), *first.mesh, error))
        << error;
    NavMeshCacheResult third = NavMeshCache::LoadOrBuild(level, settings, where);
    EXPECT_TRUE(third.fromCache);
    EXPECT_EQ(third.file, userFile);
    // A stale file is worth a warning only when no other candidate matches; compare the moved wall
    // in the first test.
    EXPECT_TRUE(third.warnings.empty());
}

TEST_F(NavMeshCacheTest, SceneNamesThatAreNotPlainNamesNeverBecomePaths) {
    for (const char* name : {"../Arena", "a/b", "", ".hidden", "C:x"}) {
        where.sceneName = name;
        // With no candidates there is no path to read from or write to.
        EXPECT_TRUE(NavMeshCache::Candidates(where).empty()) << name;
        NavMeshCacheResult r = NavMeshCache::LoadOrBuild(WallLevel(), settings, where);
        EXPECT_TRUE(r) << name;  // still builds, just is not cached
        EXPECT_TRUE(r.file.empty()) << name;
    }
}
