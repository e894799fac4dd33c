// The scene's navigation mesh: built from the scene's static geometry when the surface is
// enabled (or read from the cache beside the scene) and handed to the navigation service.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSettings.h"
#include "engine/runtime/Component.h"

namespace engine {

class Scene;

// One per scene, usually on the level's root. The geometry comes from the collectors
// registered with NavMeshGeometry (static colliders, by default), limited to
// `layerMask` and, with `onlyChildren`, to the surface's own subtree.
class NavMeshSurface : public Component {
    HC_COMPONENT(NavMeshSurface, Component)
public:
    // ---- designer values: the agent the mesh is carved for and the voxel size ----
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.15f;
    float cellHeight = 0.05f;
    int tileSize = 128;
    float minRegionArea = 2.0f;
    int layerMask = -1;         // all layers
    bool onlyChildren = false;  // geometry under this object only
    bool useCache = true;       // read and write the cache beside the scene

    // Collects the geometry and builds (or reads the cached mesh), then installs it.
    // False, with the reason logged, when no mesh could be made; the old one stays then.
    bool BuildNavMesh();
    // Builds again every active surface of `scene` (null: none), for static geometry switched
    // on or off after the scene loaded, such as a mission layout's covers. With several
    // surfaces the last one rebuilt provides the mesh. Returns how many were rebuilt.
    static int RebuildAll(Scene* scene);
    // The mesh this surface made; null before the first good build.
    NavMesh* navMesh() const { return mesh_.get(); }
    // Whether the last build was read from a cache file, and which file.
    bool loadedFromCache() const { return fromCache_; }
    const std::filesystem::path& cacheFile() const { return cacheFile_; }

    NavMeshSettings settings() const;

    // The folder a scene's cache goes beside: by default the folder of the scene's
    // file under the content folder. Empty: the user's cache folder only.
    using SceneDirectoryResolver = std::function<std::filesystem::path(const Scene&)>;
    static void SetSceneDirectoryResolver(SceneDirectoryResolver resolver);
    static std::filesystem::path SceneDirectory(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<NavMesh> mesh_;
    bool fromCache_ = false;
    std::filesystem::path cacheFile_;
};

}  // namespace engine
