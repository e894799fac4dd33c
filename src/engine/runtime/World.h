// The running world: its scenes, the per-frame lists and the frame loop.
// One world per process; the frame is one short function of named phases (RunFrame).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/RoutineScheduler.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/Tween.h"

namespace engine {

// The phases of a frame, in the order RunFrame runs them.
enum class FramePhase {
    Input,
    FixedUpdate,     // 0..n times: components, then the physics step and its events
    Update,          // Start of new components first, then Update
    RoutinesAndCalls,
    Tweens,
    Animation,
    LateUpdate,
    Render,
    Destroy,         // end-of-frame destruction, then any pending scene change
};
const char* FramePhaseName(FramePhase p);

// Where a service stands within every phase it takes part in. The order of the frame's
// services is declared here, once, rather than left to which was constructed or first used:
//   Input      the bot queues its touches, the pump applies every queued event, the screen
//              layer routes the touches, platform results arrive, --press presses, and the
//              physics world picks up transforms that game code moved;
//   FixedUpdate the physics step;
//   Animation  animators (clip events, the IK pass), then navigation agents, then particles;
//   Render     the bot observes, a background load takes its slice, sound requests reach the
//              backend, and the view draws the frame.
// Systems of one slot (tests' probes: Default) run in the order they were added.
enum class SystemOrder : int {
    Autoplay,
    InputPump,
    ScreenLayer,
    Platform,
    ScheduledPresses,
    Physics,
    Animation,
    Navigation,
    Particles,
    SceneLoad,
    Audio,
    View,
    Default,
};

// Engine services (input, physics, animation, drawing, audio) plug into the
// frame at their phase.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    // Its place within each phase (see SystemOrder).
    virtual SystemOrder order() const { return SystemOrder::Default; }
    virtual void OnInput() {}
    virtual void OnPhysicsStep(float /*fixedDt*/) {}
    virtual void OnAnimate(float /*dt*/) {}
    virtual void OnRender() {}
    // Called when the active scene is about to be torn down / after a new one went live.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
};

class World {
public:
    static World& Get();

    // ---- scenes ----
    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // Replaces the active scene at the end of the current frame (or now, when
    // no frame is running). Objects kept with DontDestroyOnLoad stay.
    void ReplaceActiveScene(std::unique_ptr<Scene> next);
    bool HasPendingSceneChange() const { return static_cast<bool>(pendingScene_); }
    // Ends every scene and clears all lists (tests; process shutdown).
    void Reset();

    // ---- the frame ----
    // Runs one frame of `dt` seconds.
    void RunFrame(float dt);
    bool InFrame() const { return inFrame_; }
    void AddSystem(WorldSystem* system);
    void RemoveSystem(WorldSystem* system);
    // Tests pin the phase order with this.
    void SetPhaseObserver(std::function<void(FramePhase)> observer) { phaseObserver_ = std::move(observer); }
    // Called after a scene went live (name, build index).
    void SetSceneLoadedObserver(std::function<void(Scene&)> o) { sceneLoadedObserver_ = std::move(o); }
    // Most physics steps one frame may run; the rest of a long frame is dropped.
    void setMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n < 1 ? 1 : n; }

    RoutineScheduler& routines() { return routines_; }
    TweenRunner& tweens() { return tweens_; }

    // ---- used by GameObject / Component ----
    void OnComponentEnabled(Component& c);
    // Marks an object whose lifecycle callbacks are being run (creation, activation, waking
    // a tree). Outside a frame a destroy request is carried out at once, except for an
    // object being walked (or one of its parents): the caller still holds it (AddComponent
    // hands the new component back), so that request waits for the next frame's end,
    // exactly as it would inside a frame.
    class CallbackScope {
    public:
        explicit CallbackScope(GameObject& walked) { World::Get().walked_.push_back(&walked); }
        ~CallbackScope() { World::Get().walked_.pop_back(); }
        CallbackScope(const CallbackScope&) = delete;
        CallbackScope& operator=(const CallbackScope&) = delete;
    };
    void ScheduleDestroy(GameObject& go, float delay);
    void ScheduleDestroy(Component& c, float delay);
    struct DelayedCall {
        Handle<Component> owner;
        const OpInfo* op;
        double due;
        float repeat;  // 0: once
        bool cancelled;
    };
    std::vector<DelayedCall>& delayedCalls() { return delayedCalls_; }
    // Makes every object of a dormant scene live: Awake and OnEnable, parents first.
    void GoLive(Scene& scene);

private:
    World();
    void RunFixedSteps();
    void RunStartPass();
    void RunUpdates();
    void RunDelayedCalls();
    void RunLateUpdates();
    void RunDestroyPass();
    void ApplySceneChange();
    void DestroyNow(GameObject& go);
    void DestroyNow(Component& c);
    void EndScene(Scene& scene);
    void CompactLists();
    void Phase(FramePhase p) {
        if (phaseObserver_) phaseObserver_(p);
    }

    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> pendingScene_;
    std::vector<WorldSystem*> systems_;
    int systemWalkDepth_ = 0;
    std::vector<GameObject*> walked_;
    bool IsBeingWalked(const GameObject& go) const;
    bool systemsHaveGaps_ = false;
    // The positions of the walks in progress (a hook may start another walk, e.g. a scene
    // going live inside the render phase), so an insertion can move them along.
    std::vector<size_t*> walkPositions_;
    // Walks the systems by index: a system may install another on first use (it is called
    // in the same phase when its place comes later) or remove itself mid-walk.
    template <class F>
    void ForEachSystem(F&& f) {
        ++systemWalkDepth_;
        size_t i = 0;
        walkPositions_.push_back(&i);
        for (; i < systems_.size(); ++i) {
            if (WorldSystem* s = systems_[i]) f(*s);
        }
        walkPositions_.pop_back();
        if (--systemWalkDepth_ == 0 && systemsHaveGaps_) {
            std::erase(systems_, static_cast<WorldSystem*>(nullptr));
            systemsHaveGaps_ = false;
        }
    }

    std::vector<Handle<Component>> pendingStart_, updaters_, lateUpdaters_, fixedUpdaters_;
    std::vector<DelayedCall> delayedCalls_;
    struct PendingDestroy {
        Handle<GameObject> object;
        Handle<Component> component;
        double due;
    };
    std::vector<PendingDestroy> destroyQueue_;
    RoutineScheduler routines_;
    TweenRunner tweens_;
    double fixedAccumulator_ = 0.0;
    int maxFixedSteps_ = 8;
    bool inFrame_ = false;
    bool destroying_ = false;  // a destroy pass or scene teardown is running
    bool listsDirty_ = false;
    std::function<void(FramePhase)> phaseObserver_;
    std::function<void(Scene&)> sceneLoadedObserver_;
};

}  // namespace engine
