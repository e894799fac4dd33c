// The animation phase: a snapshot pass over the signed-in animators. Animators enabled
// during the pass start next frame; ones disabled during it are skipped and compacted after.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    // Never destroyed: components ending with the world at process exit still sign out here.
    static AnimationSystem* system = [] {
        auto* s = new AnimationSystem();
        World::Get().AddSystem(s);
        return s;
    }();
    return *system;
}

void AnimationSystem::Add(Animator* animator) {
    Handle<Animator> h(animator);
    if (std::find(animators_.begin(), animators_.end(), h) == animators_.end())
        animators_.push_back(h);
}

void AnimationSystem::Remove(Animator* animator) {
    Handle<Animator> h(animator);
    auto it = std::find(animators_.begin(), animators_.end(), h);
    if (it == animators_.end()) return;
    if (stepping_) {
        it->Reset();
        holes_ = true;
    } else {
        animators_.erase(it);
    }
}

size_t AnimationSystem::count() const {
    return static_cast<size_t>(
        std::count_if(animators_.begin(), animators_.end(),
                      [](const Handle<Animator>& h) { return static_cast<bool>(h); }));
}

void AnimationSystem::OnAnimate(float dt) {
    stepping_ = true;
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].Get();
        if (a && a->isActiveAndEnabled()) a->Step(dt);
    }
    stepping_ = false;
    // Destroyed animators read empty; drop them with the ones removed mid-pass.
    if (holes_ ||
        std::any_of(animators_.begin(), animators_.end(), [](const auto& h) { return !h; })) {
        std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
        holes_ = false;
    }
}

}  // namespace engine
