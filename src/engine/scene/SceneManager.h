// Loading scenes by name or build index, at once or in the background, and knowing
// which scene is running. Scene names come from the build list only, never from paths.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Scene.h"
#include "engine/scene/BuildList.h"
#include "engine/scene/LoadResult.h"
#include "engine/scene/SceneLoadOperation.h"

namespace engine {

// How much of a frame a background load may take for building objects.
struct AsyncLoadBudget {
    float msPerFrame = 6.0f;     // [Units: ms] [Limit: > 0]
    int maxObjectsPerFrame = 0;  // 0: no limit but the time
    // Wait for the worker's file reads instead of looking once a frame. Headless
    // runs set it so that a load takes the same frames every run.
    bool waitForFiles = false;
};

class SceneManager {
public:
    // Builds the scene now; it replaces the active scene at the end of the frame
    // (at once outside a frame). Objects kept with DontDestroyOnLoad stay. On
    // error nothing changes: the running scene keeps running, and the problems
    // are logged and returned. A later request replaces an earlier one.
    static LoadResult LoadScene(std::string_view name);
    static LoadResult LoadScene(int buildIndex);
    // Starts a background load. Never null: a bad request gives an operation
    // that has already failed. A later request cancels an earlier one.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);

    // The running scene (its name() and buildIndex()).
    static Scene& GetActiveScene();
    // The current content folder's build list; null when build.json is broken
    // (the problems go to `errors` when given).
    static const BuildList* GetBuildList(LoadResult* errors = nullptr);
    static int sceneCountInBuildSettings();

    // Told of every refused load (the scene asked for and what is wrong), after it
    // was logged. The host uses it to end the run with a clear message rather than
    // leave the player on a loading page that never finishes.
    using FailureObserver = std::function<void(const std::string& scene, const LoadResult& result)>;
    static void SetFailureObserver(FailureObserver observer);

    static void SetAsyncBudget(const AsyncLoadBudget& budget);
    static AsyncLoadBudget asyncBudget();
    // Tests: drops any load in progress, the failure observer and the cached build list.
    static void Reset();
};

}  // namespace engine
