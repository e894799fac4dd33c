// The frame loop and the world's per-frame lists.
// Read RunFrame top to bottom to know the order of everything in a frame.
#include "engine/runtime/World.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace engine {

namespace {
constexpr double kDueEpsilon = 1e-6;  // see RoutineScheduler: sums of frame times land a hair short
}

const char* FramePhaseName(FramePhase p) {
    switch (p) {
        case FramePhase::Input: return "Input";
        case FramePhase::FixedUpdate: return "FixedUpdate";
        case FramePhase::Update: return "Update";
        case FramePhase::RoutinesAndCalls: return "RoutinesAndCalls";
        case FramePhase::Tweens: return "Tweens";
        case FramePhase::Animation: return "Animation";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::Render: return "Render";
        case FramePhase::Destroy: return "Destroy";
    }
    return "?";
}

World& World::Get() {
    static World world;
    return world;
}

World::World()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)), active_(std::make_unique<Scene>("Untitled", -1)) {
    persistent_->live_ = true;
    active_->live_ = true;
}

void World::RunFrame(float dt) {
    inFrame_ = true;
    Time::BeginFrame(dt);

    Phase(FramePhase::Input);
    ForEachSystem([&](WorldSystem& s) { s.OnInput(); });

    Phase(FramePhase::FixedUpdate);
    RunFixedSteps();

    Phase(FramePhase::Update);
    RunStartPass();
    RunUpdates();

    Phase(FramePhase::RoutinesAndCalls);
    RunDelayedCalls();
    routines_.Step();

    Phase(FramePhase::Tweens);
    tweens_.Step(Time::deltaTime());

    Phase(FramePhase::Animation);
    ForEachSystem([&](WorldSystem& s) { s.OnAnimate(Time::deltaTime()); });

    Phase(FramePhase::LateUpdate);
    RunLateUpdates();

    Phase(FramePhase::Render);
    ForEachSystem([&](WorldSystem& s) { s.OnRender(); });

    // Last, so every callback of the frame saw the objects it was handed.
    Phase(FramePhase::Destroy);
    RunDestroyPass();
    ApplySceneChange();
    CompactLists();
    inFrame_ = false;
}

void World::RunFixedSteps() {
    const float frameDt = Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    fixedAccumulator_ += frameDt;
    int steps = 0;
    Time::OverrideDelta(step);
    while (fixedAccumulator_ + kDueEpsilon >= step) {
        if (steps == maxFixedSteps_) {
            fixedAccumulator_ = 0.0;  // a very long frame: drop the rest rather than spiral
            break;
        }
        RunStartPass();
        const size_t n = fixedUpdaters_.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = fixedUpdaters_[i].Get();
            if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
        }
        ForEachSystem([&](WorldSystem& s) { s.OnPhysicsStep(step); });
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    Time::OverrideDelta(frameDt);
}

void World::RunStartPass() {
    // Start may create components whose own Start must still run before their
    // first Update, so keep going until nothing new was added.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c || c->started_) {
            pendingStart_[i].Reset();
            continue;
        }
        if (!c->isActiveAndEnabled()) continue;  // stays pending until enabled again
        c->started_ = true;
        pendingStart_[i].Reset();
        if (c->type().hasStart) c->Start();
    }
    std::erase_if(pendingStart_, [](const Handle<Component>& h) { return h.IsNull(); });
}

void World::RunUpdates() {
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i].Get();
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void World::RunLateUpdates() {
    const size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i].Get();
        if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
}

void World::RunDelayedCalls() {
    const double now = Time::time();
    const size_t n = delayedCalls_.size();  // calls scheduled during the pass wait
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        DelayedCall d = delayedCalls_[i];  // a copy: the call may append and reallocate
        if (d.cancelled) {
            any = true;
            continue;
        }
        Component* c = d.owner.Get();
        if (!c) {
            delayedCalls_[i].cancelled = any = true;
            continue;
        }
        if (now + kDueEpsilon < d.due) continue;
        if (d.repeat > 0.0f) {
            delayedCalls_[i].due = d.due + d.repeat;
        } else {
            delayedCalls_[i].cancelled = any = true;
        }
        d.op->invoke(*d.op, *c, Arg{});
    }
    if (any) std::erase_if(delayedCalls_, [](const DelayedCall& d) { return d.cancelled; });
}

void World::OnComponentEnabled(Component& c) {
    if (c.listed_) return;
    c.listed_ = true;
    const TypeInfo& t = c.type();
    pendingStart_.emplace_back(&c);
    if (t.hasUpdate) updaters_.emplace_back(&c);
    if (t.hasLateUpdate) lateUpdaters_.emplace_back(&c);
    if (t.hasFixedUpdate) fixedUpdaters_.emplace_back(&c);
}

void World::AddSystem(WorldSystem* system) {
    if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    // After every system of its slot or an earlier one; a blanked slot (a system that left
    // mid-walk) keeps its place until the walk ends.
    size_t at = systems_.size();
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i] && systems_[i]->order() > system->order()) {
            at = i;
            break;
        }
    }
    systems_.insert(systems_.begin() + static_cast<std::ptrdiff_t>(at), system);
    // A walk already past the new place keeps its own position: the newcomer waits for the
    // next phase rather than the walk calling the current system twice.
    for (size_t* walk : walkPositions_)
        if (at <= *walk) ++*walk;
}

void World::RemoveSystem(WorldSystem* system) {
    // While a phase walks the list, only blank the slot: erasing would shift the
    // systems still to be called this phase.
    if (systemWalkDepth_ > 0) {
        std::replace(systems_.begin(), systems_.end(), system, static_cast<WorldSystem*>(nullptr));
        systemsHaveGaps_ = true;
        return;
    }
    std::erase(systems_, system);
}

// ---- destruction ----

// Outside a frame there is no end of frame to wait for, so a request without
// delay is carried out at once; one made by OnDestroy while a pass runs is taken
// by that pass's next round instead, so no tree is freed under the pass.
void World::ScheduleDestroy(GameObject& go, float delay) {
    destroyQueue_.push_back({&go, nullptr, Time::time() + std::max(0.0f, delay)});
    if (!inFrame_ && delay <= 0.0f && !IsBeingWalked(go)) RunDestroyPass();
}

void World::ScheduleDestroy(Component& c, float delay) {
    destroyQueue_.push_back({nullptr, &c, Time::time() + std::max(0.0f, delay)});
    if (!inFrame_ && delay <= 0.0f && !IsBeingWalked(c.gameObject())) RunDestroyPass();
}

bool World::IsBeingWalked(const GameObject& go) const {
    for (const GameObject* w : walked_) {
        for (const Transform* t = &w->transform(); t; t = t->parent())
            if (&t->gameObject() == &go) return true;
    }
    return false;
}

void World::RunDestroyPass() {
    if (destroying_) return;
    destroying_ = true;
    // The frame ends at time + deltaTime: whatever falls due by then goes now.
    const double frameEnd = Time::time() + Time::deltaTime();
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : destroyQueue_) {
            // Outside a frame, what a caller is still walking waits for the next frame's end.
            const GameObject* owner = p.object.Get();
            if (const Component* c = p.component.Get(); !owner && c) owner = &c->gameObject();
            const bool held = !inFrame_ && owner && IsBeingWalked(*owner);
            (p.due <= frameEnd + kDueEpsilon && !held ? due : later).push_back(p);
        }
        if (due.empty()) break;
        destroyQueue_ = std::move(later);
        for (auto& p : due) {
            if (GameObject* g = p.object.Get()) {
                DestroyNow(*g);
            } else if (Component* c = p.component.Get()) {
                DestroyNow(*c);
            }
        }
    }
    persistent_->Compact();
    active_->Compact();
    destroying_ = false;
}

void World::DestroyNow(GameObject& root) {
    if (root.destroyPending_) return;
    std::vector<GameObject*> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* k : tree[i]->transform_.children_) tree.push_back(k);
    for (GameObject* g : tree) {
        g->destroyPending_ = true;
        for (auto& c : g->components_) c->destroyPending_ = true;
    }
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) lifecycle::Disable(*g->components_[i]);
    for (GameObject* g : tree)
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component& c = *g->components_[i];
            if (c.awoken_) c.OnDestroy();
            routines_.StopAll(c);
        }
    if (Transform* p = root.transform_.parent()) std::erase(p->children_, &root);
    root.transform_.parent_ = nullptr;
    root.transform_.MarkWorldDirty();
    Scene* scene = root.scene_;
    // Children first, so no object is freed while a descendant still points at it.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        std::unique_ptr<GameObject> owned = scene ? scene->Release(*it) : nullptr;
        owned.reset();
    }
    listsDirty_ = true;
}

void World::DestroyNow(Component& c) {
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    lifecycle::Disable(c);
    if (c.awoken_) c.OnDestroy();
    routines_.StopAll(c);
    c.gameObject_->WatchedChanged();
    auto& comps = c.gameObject_->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == &c) {
            comps.erase(it);
            break;
        }
    }
    listsDirty_ = true;
}

void World::CompactLists() {
    if (!listsDirty_) return;
    auto dead = [](const Handle<Component>& h) { return !h; };
    std::erase_if(updaters_, dead);
    std::erase_if(lateUpdaters_, dead);
    std::erase_if(fixedUpdaters_, dead);
    std::erase_if(pendingStart_, dead);
    listsDirty_ = false;
}

// ---- scenes ----

namespace {
// Handles taken before any callback runs: an Awake or OnDestroy may remove a
// later root, and a raw pointer to it must not be touched again.
std::vector<Handle<GameObject>> RootHandles(const Scene& scene) {
    std::vector<Handle<GameObject>> out;
    for (GameObject* r : scene.RootObjects()) out.emplace_back(r);
    return out;
}
}  // namespace

void World::GoLive(Scene& scene) {
    scene.live_ = true;
    for (const Handle<GameObject>& h : RootHandles(scene))
        if (GameObject* r = h.Get()) r->WakeTree();
}

void World::EndScene(Scene& scene) {
    const bool outermost = !destroying_;
    destroying_ = true;
    // OnDestroy may spawn objects (a pickup, an effect) into the scene being
    // ended; they woke, so they are ended too rather than freed with running
    // routines. A scene that keeps refilling itself is cut off: what is left
    // is ended after the scene stops running, so it can no longer wake more.
    constexpr int kRounds = 8;
    for (int round = 0; round <= kRounds; ++round) {
        std::vector<Handle<GameObject>> roots = RootHandles(scene);
        if (roots.empty()) break;
        if (round == kRounds) {
            LogError("scene '{}' kept creating objects while it was ended; the rest are ended without waking",
                     scene.name());
            scene.live_ = false;
        }
        for (const Handle<GameObject>& h : roots)
            if (GameObject* r = h.Get()) DestroyNow(*r);
        scene.Compact();
    }
    scene.live_ = false;
    if (outermost) {
        destroying_ = false;
        if (!inFrame_) RunDestroyPass();  // requests OnDestroy made elsewhere
    }
}

void World::ReplaceActiveScene(std::unique_ptr<Scene> next) {
    if (!next) return;
    pendingScene_ = std::move(next);
    if (!inFrame_) ApplySceneChange();
}

void World::ApplySceneChange() {
    if (!pendingScene_) return;
    ForEachSystem([&](WorldSystem& s) { s.OnSceneUnloading(*active_); });
    EndScene(*active_);
    // Stray delayed destroys of the old scene's objects are moot now.
    std::erase_if(destroyQueue_, [](const PendingDestroy& p) { return !p.object && !p.component; });
    active_ = std::move(pendingScene_);
    GoLive(*active_);
    CompactLists();
    ForEachSystem([&](WorldSystem& s) { s.OnSceneLoaded(*active_); });
    if (sceneLoadedObserver_) sceneLoadedObserver_(*active_);
}

void World::Reset() {
    EndScene(*active_);
    EndScene(*persistent_);
    pendingScene_.reset();
    destroyQueue_.clear();
    delayedCalls_.clear();
    routines_.Clear();
    tweens_.Clear();
    pendingStart_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    fixedAccumulator_ = 0.0;
    active_ = std::make_unique<Scene>("Untitled", -1);
    active_->live_ = true;
    persistent_->live_ = true;
    phaseObserver_ = nullptr;
    sceneLoadedObserver_ = nullptr;
    listsDirty_ = false;
}

}  // namespace engine
