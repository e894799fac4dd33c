// Steps every live animator once per frame, in the world's animation phase.
// Animators sign themselves in when enabled and out when disabled; nobody else has to.
#pragma once

#include <vector>

#include "engine/runtime/Handle.h"
#include "engine/runtime/World.h"

namespace engine {

class Animator;

class AnimationSystem : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Animation; }
    // The one system; added to the world on first use.
    static AnimationSystem& Get();

    void Add(Animator* animator);
    void Remove(Animator* animator);
    // Animators signed in (enabled and not yet disabled).
    size_t count() const;

    void OnAnimate(float dt) override;

private:
    AnimationSystem() = default;
    std::vector<Handle<Animator>> animators_;
    bool stepping_ = false;
    bool holes_ = false;  // removed entries to compact after the pass
};

}  // namespace engine
