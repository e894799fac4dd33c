// The frame-loop side of scene loading: advances the background load a slice per
// frame, hands finished scenes to the world, and reports each scene as it goes live.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/World.h"
#include "engine/scene/SceneLoadOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/internal/FileBuilder.h"
#include "engine/scene/internal/LoadSession.h"
#include "engine/scene/internal/SceneSource.h"

namespace engine {

struct SceneLoadOperation::Impl {
    using Clock = std::chrono::steady_clock;

    scene_detail::SceneRequest request;
    State state = State::Reading;
    float progress = 0.0f;
    LoadResult result;
    Clock::time_point started = Clock::now();
    uint32_t templatesGeneration = 0;
    std::future<scene_detail::SceneFiles> reading;
    // Declared in this order so the builder goes before what it points into.
    scene_detail::SceneFiles files;
    std::unique_ptr<scene_detail::LoadSession> session;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<scene_detail::FileBuilder> builder;

};

namespace scene_detail {

class SceneLoadSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::SceneLoad; }
    using Clock = std::chrono::steady_clock;

    // The one instance, registered with the world (again after a world reset).
    static SceneLoadSystem& Get();

    LoadResult LoadNow(const SceneRequest& request);
    std::shared_ptr<SceneLoadOperation> StartAsync(const SceneRequest& request);
    static std::shared_ptr<SceneLoadOperation> Failed(std::string name, int buildIndex, LoadResult errors);

    // Logs a refused load and tells the failure observer.
    void ReportFailure(const std::string& scene, const LoadResult& errors);
    void SetFailureObserver(SceneManager::FailureObserver o) { failureObserver_ = std::move(o); }

    void SetBudget(const AsyncLoadBudget& b) { budget_ = b; }
    const AsyncLoadBudget& budget() const { return budget_; }
    void Reset();

    void OnRender() override;
    void OnSceneLoaded(Scene& scene) override;

private:
    SceneLoadSystem() = default;
    void Advance(SceneLoadOperation& op);
    void Fail(SceneLoadOperation& op, const LoadResult& errors);
    void CancelRunning();
    // Gives the world the built scene; `op` (may be null) finishes when it goes live.
    void HandOver(std::unique_ptr<Scene> scene, Clock::time_point started,
                  const std::shared_ptr<SceneLoadOperation>& op);

    AsyncLoadBudget budget_;
    SceneManager::FailureObserver failureObserver_;
    std::shared_ptr<SceneLoadOperation> running_;
    struct Expected {
        Scene* scene = nullptr;
        std::string name;
        int buildIndex = -1;
        Clock::time_point started;
        std::weak_ptr<SceneLoadOperation> op;
    };
    // Scenes handed to the world that have not yet gone live (OnSceneLoaded). Usually
    // one; two when a scene asks for the next one while it is waking.
    std::vector<Expected> handedOver_;
    // Drops (as cancelled) handed-over scenes that the world no longer holds.
    void ForgetDropped();
    bool handingOver_ = false;          // a ReplaceActiveScene of ours is running
    std::unique_ptr<Scene> deferred_;   // asked for while it ran
    // The parsed files of the last finished load, freed on a worker: a large scene's document
    // takes milliseconds to free, which the frame that hands the scene over need not wait for.
    std::future<void> freeing_;
};

}  // namespace scene_detail
}  // namespace engine
