// The navigation mesh cache: built meshes kept in files beside their scene, one file per
// fingerprint of the geometry and the build settings, so a level builds only when it changed
// and each mission of a scene (its own covers switched on) keeps a mesh of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshSettings.h"

namespace engine {

// Where a scene's cache may live. The folder beside the scene comes first (a shipped
// cache is found there); when it is read-only the user's cache folder is used.
struct NavMeshCacheLocation {
    std::filesystem::path sceneDirectory;  // empty: the scene has no folder of its own
    std::string sceneName;                 // the files are "<sceneName>.<key>.navmesh"
};

struct NavMeshCacheResult {
    std::shared_ptr<NavMesh> mesh;  // null when no cache was usable and the build failed
    bool fromCache = false;         // read from `file`; otherwise built just now
    std::filesystem::path
        file;  // the file read, or written after the build (empty if none could be)
    std::vector<std::string>
        warnings;       // damaged or stale caches, a cache that could not be written
    std::string error;  // why there is no mesh
    explicit operator bool() const { return mesh != nullptr; }
};

class NavMeshCache {
public:
    // The key a cache must carry to be used for this geometry and these settings.
    static uint64_t Key(const NavMeshInput& input, const NavMeshSettings& settings);

    // A cached mesh when one with the right key is found, else a fresh build that is
    // then written (next to the scene when that folder is writable, else to the
    // user's cache folder). A damaged, foreign or stale file is never trusted: it is
    // reported in `warnings` and replaced.
    static NavMeshCacheResult LoadOrBuild(const NavMeshInput& input,
                                          const NavMeshSettings& settings,
                                          const NavMeshCacheLocation& where);

    // One cache file. Read returns null (with `error`) unless the file is whole
    // and carries `key`; Write replaces the file atomically.
    static std::unique_ptr<NavMesh> Read(const std::filesystem::path& file, uint64_t key,
                                         std::string& error);
    static bool Write(const std::filesystem::path& file, uint64_t key, const NavMesh& mesh,
                      std::string& error);

    // The files LoadOrBuild tries for `key`, in order.
    static std::vector<std::filesystem::path> Candidates(const NavMeshCacheLocation& where,
                                                         uint64_t key);
    // A folder keeps at most this many meshes of one scene: more than a scene has missions
    // (plus its bare street), so a scene's missions never push each other out. Beyond it the
    // meshes used longest ago go.
    static constexpr int kMeshesPerScene = 32;

    // The user's cache folder for navigation meshes: $XDG_CACHE_HOME/hardcover/navmesh,
    // else ~/.cache/hardcover/navmesh, unless set here (tests). Empty: none.
    static std::filesystem::path UserCacheDirectory();
    static void SetUserCacheDirectory(std::filesystem::path dir);
    static void ResetUserCacheDirectory();
};

}  // namespace engine
