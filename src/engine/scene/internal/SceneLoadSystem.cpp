// Background scene loads and the hand-over to the world.
// Only the newest request matters: the world holds one pending scene, so an older load is cancelled.
#include "engine/scene/internal/SceneLoadSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Templates.h"

namespace engine::scene_detail {

namespace {

double MillisecondsSince(SceneLoadSystem::Clock::time_point start) {
    const auto us =
        std::chrono::duration_cast<std::chrono::microseconds>(SceneLoadSystem::Clock::now() - start).count();
    return std::round(static_cast<double>(us) / 100.0) / 10.0;
}

void Drop(SceneLoadOperation::Impl& im) {
    im.builder.reset();
    im.scene.reset();
    im.session.reset();
    im.files = SceneFiles{};
}

}  // namespace

SceneLoadSystem& SceneLoadSystem::Get() {
    static SceneLoadSystem system;
    World::Get().AddSystem(&system);  // no-op once registered
    return system;
}

std::shared_ptr<SceneLoadOperation> SceneLoadSystem::Failed(std::string name, int buildIndex, LoadResult errors) {
    auto impl = std::make_unique<SceneLoadOperation::Impl>();
    impl->request.name = std::move(name);
    impl->request.buildIndex = buildIndex;
    impl->state = SceneLoadOperation::State::Failed;
    impl->result = std::move(errors);
    return std::make_shared<SceneLoadOperation>(std::move(impl));
}

void SceneLoadSystem::CancelRunning() {
    if (!running_) return;
    SceneLoadOperation::Impl& im = running_->impl();
    im.state = SceneLoadOperation::State::Cancelled;
    Drop(im);
    running_.reset();
}

LoadResult SceneLoadSystem::LoadNow(const SceneRequest& request) {
    const Clock::time_point started = Clock::now();
    LoadedScene loaded = SceneLoader::Load(request.buildIndex);
    if (!loaded.result.ok()) {
        ReportFailure(request.name, loaded.result);
        return loaded.result;
    }
    CancelRunning();
    HandOver(std::move(loaded.scene), started, nullptr);
    return loaded.result;
}

std::shared_ptr<SceneLoadOperation> SceneLoadSystem::StartAsync(const SceneRequest& request) {
    CancelRunning();
    auto impl = std::make_unique<SceneLoadOperation::Impl>();
    impl->request = request;
    impl->templatesGeneration = Templates::generation();
    std::set<std::string> loaded;
    for (std::string& n : Templates::LoadedNames()) loaded.insert(std::move(n));
    impl->reading = std::async(std::launch::async, ReadSceneFiles, request, std::move(loaded));
    running_ = std::make_shared<SceneLoadOperation>(std::move(impl));
    return running_;
}

void SceneLoadSystem::Fail(SceneLoadOperation& op, const LoadResult& errors) {
    SceneLoadOperation::Impl& im = op.impl();
    im.state = SceneLoadOperation::State::Failed;
    im.result = errors;
    Drop(im);
    if (running_.get() == &op) running_.reset();
    ReportFailure(im.request.name, im.result);
}

void SceneLoadSystem::ReportFailure(const std::string& scene, const LoadResult& errors) {
    // One error line that says it all; the other problems follow as warnings, so a
    // designer fixing the file sees every one of them in a single run.
    LogError("cannot load scene '{}': {}", scene, errors.message());
    for (size_t i = 1; i < errors.errors().size(); ++i) LogWarning("  also: {}", errors.errors()[i].ToString());
    if (failureObserver_) {
        // A copy: the observer may start another load, which replaces what `errors` lives in.
        const LoadResult copy = errors;
        failureObserver_(scene, copy);
    }
}

void SceneLoadSystem::OnRender() {
    // A world reset drops the pending scene without telling anyone.
    if (!handedOver_.empty() && !World::Get().HasPendingSceneChange()) ForgetDropped();
    if (running_) {
        std::shared_ptr<SceneLoadOperation> op = running_;  // Advance may finish it
        Advance(*op);
    }
}

void SceneLoadSystem::Advance(SceneLoadOperation& op) {
    using State = SceneLoadOperation::State;
    SceneLoadOperation::Impl& im = op.impl();
    const auto frameStart = Clock::now();
    BuildBudget budget;
    budget.deadline = frameStart + std::chrono::microseconds(static_cast<int64_t>(budget_.msPerFrame * 1000.0f));
    budget.maxObjects = budget_.maxObjectsPerFrame > 0 ? static_cast<size_t>(budget_.maxObjectsPerFrame) : 0;

    if (im.state == State::Reading) {
        if (!budget_.waitForFiles && im.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        im.files = im.reading.get();
        if (!im.files.scene.ok) return Fail(op, im.files.scene.errors);
        im.session = std::make_unique<LoadSession>(im.request.contentDir, /*commit=*/true);
        for (auto& [name, file] : im.files.templates) im.session->AddPrefetched(name, std::move(file));
        im.files.templates.clear();
        im.scene = std::make_unique<Scene>(im.request.name, im.request.buildIndex);
        im.builder = std::make_unique<FileBuilder>(*im.session, im.request.display, im.files.scene.doc, *im.scene,
                                                   FileBuilder::Mode::Scene);
        if (!im.builder->Begin()) return Fail(op, im.session->result());
        im.state = State::Building;
        im.progress = 0.05f;
    }
    if (im.state != State::Building) return;
    if (Templates::generation() != im.templatesGeneration)
        return Fail(op, [] {
            LoadResult r;
            r.Add("", "", "the template library was cleared while the scene was loading");
            return r;
        }());
    const bool built = im.builder->Step(budget);
    const size_t total = im.builder->totalEntries();
    const float fraction = total == 0 ? 1.0f : static_cast<float>(im.builder->builtEntries()) / static_cast<float>(total);
    im.progress = std::max(im.progress, 0.05f + 0.9f * fraction);
    if (!built) return;
    im.builder->ResolveReferences();
    if (!im.session->result().ok()) return Fail(op, im.session->result());
    im.session->Commit();
    im.builder.reset();  // before the document it reads
    im.session.reset();
    if (freeing_.valid()) freeing_.wait();
    freeing_ = std::async(std::launch::async,
                          [files = std::move(im.files)]() mutable { files = SceneFiles{}; });
    im.files = SceneFiles{};
    im.state = State::Activating;
    im.progress = 0.95f;
    std::shared_ptr<SceneLoadOperation> self = running_;
    running_.reset();
    HandOver(std::move(im.scene), im.started, self);
}

void SceneLoadSystem::ForgetDropped() {
    const Scene* active = &World::Get().ActiveScene();
    std::erase_if(handedOver_, [active](const Expected& e) {
        if (e.scene == active && e.name == active->name()) return false;  // live; OnSceneLoaded is on the way
        if (auto op = e.op.lock()) op->impl().state = SceneLoadOperation::State::Cancelled;
        return true;
    });
}

void SceneLoadSystem::HandOver(std::unique_ptr<Scene> scene, Clock::time_point started,
                               const std::shared_ptr<SceneLoadOperation>& op) {
    // The world keeps one pending scene: one handed over earlier in this frame is dropped
    // by this hand-over, unless it already went live (a scene asking for the next while
    // it wakes).
    ForgetDropped();
    handedOver_.push_back(Expected{scene.get(), scene->name(), scene->buildIndex(), started, op});
    // Outside a frame the world swaps scenes at once, and a scene that asks for the
    // next one while it wakes would end itself under its own Awake: such a request
    // waits until the swap in progress has finished (the newest request wins).
    if (handingOver_) {
        deferred_ = std::move(scene);
        return;
    }
    handingOver_ = true;
    World::Get().ReplaceActiveScene(std::move(scene));  // may go live right here, outside a frame
    while (deferred_) World::Get().ReplaceActiveScene(std::move(deferred_));
    handingOver_ = false;
}

void SceneLoadSystem::OnSceneLoaded(Scene& scene) {
    auto it = std::find_if(handedOver_.begin(), handedOver_.end(),
                           [&scene](const Expected& e) {
                               return e.scene == &scene && e.name == scene.name() && e.buildIndex == scene.buildIndex();
                           });
    if (it == handedOver_.end()) return;  // not one of ours (a test's or a tool's own scene)
    const Expected e = std::move(*it);
    handedOver_.erase(it);
    const double ms = MillisecondsSince(e.started);
    if (auto op = e.op.lock()) {
        op->impl().state = SceneLoadOperation::State::Done;
        op->impl().progress = 1.0f;
    }
    LogLine("scene '{}' (build index {}) is live after {:.1f} ms", scene.name(), scene.buildIndex(), ms);
    nlohmann::json fields = {{"name", scene.name()}, {"build_index", scene.buildIndex()}};
    // Wall time: it differs from run to run, so a deterministic log leaves it out.
    if (!EventLog::IsDeterministic()) fields["load_ms"] = ms;
    EventLog::Emit("scene_loaded", std::move(fields));
}

void SceneLoadSystem::Reset() {
    CancelRunning();
    for (const Expected& e : handedOver_)
        if (auto op = e.op.lock()) op->impl().state = SceneLoadOperation::State::Cancelled;
    handedOver_.clear();
    deferred_.reset();
    budget_ = AsyncLoadBudget{};
    failureObserver_ = nullptr;
    ForgetBuildList();
}

}  // namespace engine::scene_detail
