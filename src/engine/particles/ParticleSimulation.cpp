// The particle phase: a snapshot pass over the signed-in systems. A system switched off during
// the pass (its stop action, a callback) is skipped and compacted afterwards.
#include "engine/particles/ParticleSimulation.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"

namespace engine {

ParticleSimulation& ParticleSimulation::Get() {
    // Never destroyed: components ending with the world at process exit still sign out here.
    static ParticleSimulation* simulation = [] {
        auto* s = new ParticleSimulation();
        World::Get().AddSystem(s);
        return s;
    }();
    return *simulation;
}

void ParticleSimulation::Add(ParticleSystem* system) {
    Handle<ParticleSystem> h(system);
    if (std::find(systems_.begin(), systems_.end(), h) == systems_.end()) systems_.push_back(h);
}

void ParticleSimulation::Remove(ParticleSystem* system) {
    Handle<ParticleSystem> h(system);
    auto it = std::find(systems_.begin(), systems_.end(), h);
    if (it == systems_.end()) return;
    if (stepping_)
        it->Reset();
    else
        systems_.erase(it);
}

size_t ParticleSimulation::systemCount() const {
    return static_cast<size_t>(std::count_if(systems_.begin(), systems_.end(),
                                             [](const auto& h) { return static_cast<bool>(h); }));
}

size_t ParticleSimulation::particleCount() const {
    size_t n = 0;
    for (const auto& h : systems_)
        if (const ParticleSystem* ps = h.Get()) n += static_cast<size_t>(ps->particleCount());
    return n;
}

void ParticleSimulation::OnAnimate(float dt) {
    stepping_ = true;
    const size_t n = systems_.size();
    for (size_t i = 0; i < n; ++i) {
        ParticleSystem* ps = systems_[i].Get();
        if (ps && ps->isActiveAndEnabled()) ps->Simulate(dt);
    }
    stepping_ = false;
    std::erase_if(systems_, [](const Handle<ParticleSystem>& h) { return !h; });
}

}  // namespace engine
