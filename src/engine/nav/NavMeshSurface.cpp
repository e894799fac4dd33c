// NavMeshSurface: gathering a scene's geometry, going through the cache, installing the mesh.
#include "engine/nav/NavMeshSurface.h"

#include <chrono>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/scene/ContentDir.h"

namespace engine {

namespace {
// Turns a scene's static geometry into a navigation mesh and hands it to the navigation system.
// BuildNavMesh runs the registered collectors, gets a mesh from the cache or straight from the
// builder, and keeps it in the surface. OnEnable builds only when no mesh is held yet, and
// OnDisable withdraws the installed mesh but keeps the surface's own. The surface passes itself as
// owner, so with several surfaces the last install wins and only its owner can clear it.
NavMeshSurface::SceneDirectoryResolver& Resolver() {
    static NavMeshSurface::SceneDirectoryResolver resolver;
    return resolver;
}
}  // namespace

HC_DEFINE_COMPONENT(NavMeshSurface) {
    t.field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight)
        .field("tileSize", &NavMeshSurface::tileSize)
        .field("minRegionArea", &NavMeshSurface::minRegionArea)
        .field("layerMask", &NavMeshSurface::layerMask)
        .field("onlyChildren", &NavMeshSurface::onlyChildren)
        .field("useCache", &NavMeshSurface::useCache);
    t.op("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
}

void NavMeshSurface::SetSceneDirectoryResolver(SceneDirectoryResolver resolver) {
    // An empty function brings back the default lookup, since SceneDirectory tests the resolver
    // before calling it.
    Resolver() = std::move(resolver);
}

std::filesystem::path NavMeshSurface::SceneDirectory(const Scene& scene) {
    if (Resolver()) return Resolver()(scene);
    // Scenes are <content>/scenes/<name>.json; a scene made in code has no file.
    const std::filesystem::path dir = ContentDir() / "scenes";
    // With an error code the check does not throw; a missing folder counts as no scene file.
    std::error_code ec;
    if (scene.name().empty() ||
        !std::filesystem::is_regular_file(dir / (scene.name() + ".json"), ec))
        return {};
    return dir;
}

NavMeshSettings NavMeshSurface::settings() const {
    // Fields not copied here, such as mergeRegionArea and maxEdgeError, keep their NavMeshSettings
    // defaults.
    NavMeshSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    s.minRegionArea = minRegionArea;
    return s;
}

bool NavMeshSurface::BuildNavMesh() {
    Scene* scene = gameObject().scene();
    if (!scene) return false;
    NavMeshGeometryFilter filter;
    // The default -1 becomes 0xffffffff, every layer bit set.
    filter.layerMask = static_cast<uint32_t>(layerMask);
    filter.root = onlyChildren ? &gameObject() : nullptr;
    NavMeshInput input;
    NavMeshGeometry::Collect(*scene, filter, input);

    // Started after collecting, so the logged time covers the folder lookup and the cache or build
    // only.
    const auto started = std::chrono::steady_clock::now();
    NavMeshCacheLocation where;
    where.sceneName = scene->name();
    where.sceneDirectory = SceneDirectory(*scene);
    NavMeshCacheResult r;
    if (useCache) {
        r = NavMeshCache::LoadOrBuild(input, settings(), where);
    } else {
        NavMeshBuildResult b = NavMeshBuilder::Build(input, settings());
        r.mesh = std::move(b.mesh);
        r.error = b.error;
    }
    for (const std::string& w : r.warnings)
        LogWarning("navigation mesh of scene '{}': {}", scene->name(), w);
    // Leaving before the members are assigned keeps mesh_, fromCache_ and cacheFile_ describing
    // the previous mesh together.
    if (!r) {
        LogError("navigation mesh of scene '{}' (surface on '{}'): {}", scene->name(), name(),
                 r.error);
        return false;
    }
    mesh_ = std::move(r.mesh);
    fromCache_ = r.fromCache;
    cacheFile_ = r.file;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Write(LogLevel::Debug,
               fmt::format("navigation mesh of scene '{}' ({} triangles of geometry): {} in {:.1f} ms",
                           scene->name(), input.triangleCount(),
                           fromCache_ ? "read from " + cacheFile_.string() : "built", ms));
    // Installing sets up the crowd anew and seats the agents again. A surface that is off only
    // stores the mesh, and OnEnable installs it later.
    if (isActiveAndEnabled()) NavigationSystem::Get().SetNavMesh(mesh_, this);
    return true;
}

int NavMeshSurface::RebuildAll(Scene* scene) {
    if (!scene) return 0;
    int rebuilt = 0;
    for (GameObject* go : scene->AllObjects()) {
        // A surface skipped for being off keeps its earlier mesh, and enabling it installs that
        // one without a rebuild.
        if (!go->activeInHierarchy()) continue;
        for (NavMeshSurface* s : go->GetComponents<NavMeshSurface>())
            if (s->enabled() && s->BuildNavMesh()) ++rebuilt;
    }
    return rebuilt;
}

void NavMeshSurface::OnEnable() {
    if (!mesh_) {
        BuildNavMesh();
        // BuildNavMesh has already installed the mesh if the surface counted as active; this
        // covers the other case without installing twice.
        if (mesh_ && !isActiveAndEnabled()) NavigationSystem::Get().SetNavMesh(mesh_, this);
    } else {
        NavigationSystem::Get().SetNavMesh(mesh_, this);
    }
}

void NavMeshSurface::OnDisable() {
    NavigationSystem::Get().ClearNavMesh(this);
}

}  // namespace engine
