// Scene requests from game code, checked against the build list and passed to the load system.
#include "engine/scene/SceneManager.h"

#include "engine/runtime/World.h"
#include "engine/scene/internal/SceneLoadSystem.h"

namespace engine {

namespace {
// "#3": a request by build index, as messages show it.
std::string IndexLabel(int buildIndex) {
    std::string label = std::to_string(buildIndex);
    label.insert(label.begin(), '#');
    return label;
}
}  // namespace

LoadResult SceneManager::LoadScene(std::string_view name) {
    scene_detail::SceneRequest request;
    LoadResult errors;
    // A request that cannot be resolved never reaches LoadNow, so its failure is reported here
    // before the problems are returned.
    if (!scene_detail::ResolveRequest(name, request, errors)) {
        scene_detail::SceneLoadSystem::Get().ReportFailure(std::string(name), errors);
        return errors;
    }
    return scene_detail::SceneLoadSystem::Get().LoadNow(request);
}

LoadResult SceneManager::LoadScene(int buildIndex) {
    scene_detail::SceneRequest request;
    LoadResult errors;
    if (!scene_detail::ResolveRequest(buildIndex, request, errors)) {
        // There is no scene name to report for an index that did not resolve, so index 7 is
        // reported as "#7".
        scene_detail::SceneLoadSystem::Get().ReportFailure(IndexLabel(buildIndex), errors);
        return errors;
    }
    return scene_detail::SceneLoadSystem::Get().LoadNow(request);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    scene_detail::SceneRequest request;
    LoadResult errors;
    if (!scene_detail::ResolveRequest(name, request, errors)) {
        // Must come before the next line, which moves `errors` into the failed operation and would
        // leave nothing to report.
        scene_detail::SceneLoadSystem::Get().ReportFailure(std::string(name), errors);
        return scene_detail::SceneLoadSystem::Failed(std::string(name), -1, std::move(errors));
    }
    return scene_detail::SceneLoadSystem::Get().StartAsync(request);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    scene_detail::SceneRequest request;
    LoadResult errors;
    if (!scene_detail::ResolveRequest(buildIndex, request, errors)) {
        scene_detail::SceneLoadSystem::Get().ReportFailure(IndexLabel(buildIndex), errors);
        // The mirror of the overload by name: the operation carries the requested index and an
        // empty name, where the other carries the name and -1.
        return scene_detail::SceneLoadSystem::Failed(std::string(), buildIndex, std::move(errors));
    }
    return scene_detail::SceneLoadSystem::Get().StartAsync(request);
}

Scene& SceneManager::GetActiveScene() { return World::Get().ActiveScene(); }

const BuildList* SceneManager::GetBuildList(LoadResult* errors) {
    LoadResult local;
    // `local` takes the problems when the caller passes null, so the lookup has a result to write
    // to either way.
    const BuildList* list = scene_detail::CurrentBuildList(errors ? *errors : local);
    return list;
}

int SceneManager::sceneCountInBuildSettings() {
    const BuildList* list = GetBuildList();
    // A build list that cannot be read counts as 0 scenes; callers that need to tell it from a
    // real count should use GetBuildList.
    return list ? list->size() : 0;
}

void SceneManager::SetFailureObserver(FailureObserver observer) {
    scene_detail::SceneLoadSystem::Get().SetFailureObserver(std::move(observer));
}

void SceneManager::SetAsyncBudget(const AsyncLoadBudget& budget) {
    AsyncLoadBudget b = budget;
    // Written as a negated test so that NaN is caught as well: NaN > 0 is false, so NaN, 0 and -1
    // each become the default of 6 ms. A plain `<= 0` would let NaN through.
    if (!(b.msPerFrame > 0.0f)) b.msPerFrame = AsyncLoadBudget{}.msPerFrame;
    // Negative counts become 0, which means no object limit, so -5 lifts the limit and does not
    // stop the building.
    if (b.maxObjectsPerFrame < 0) b.maxObjectsPerFrame = 0;
    scene_detail::SceneLoadSystem::Get().SetBudget(b);
}

AsyncLoadBudget SceneManager::asyncBudget() { return scene_detail::SceneLoadSystem::Get().budget(); }

void SceneManager::Reset() { scene_detail::SceneLoadSystem::Get().Reset(); }

}  // namespace engine
