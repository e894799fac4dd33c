// A pool of hit effects (sparks or blood): one is shown where a shot struck and goes back to
// the pool a second later. Nothing is created or destroyed during play.
#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

class HitEffectHandler : public engine::Component {
    HC_COMPONENT(HitEffectHandler, engine::Component)
public:
    static constexpr float kEffectSeconds = 1.0f;

    std::vector<engine::Handle<engine::ParticleSystem>> HitEffectInGame;  // free
    std::vector<engine::Handle<engine::ParticleSystem>> HitEffectOnPlay;  // playing, oldest first
    int listLength = -1;  // index in the free list of the next effect to use

    void Start() override;

    // Shows one effect at the hit's point, facing out of the surface. With every effect of the
    // pool already showing, this hit shows none.
    void EffectIntoGame(const engine::RaycastHit& hit);
    void EffectIntoGame(const engine::Vec3& point, const engine::Vec3& normal);

private:
    engine::Routine ReturnOne();
};
