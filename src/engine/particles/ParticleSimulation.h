// Steps every live particle system once per frame (in the world's animation phase) and lists
// them for the renderer. Systems sign themselves in when enabled and out when disabled.
#pragma once

#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/World.h"

namespace engine {

class ParticleSimulation : public WorldSystem {
public:
    SystemOrder order() const override { return SystemOrder::Particles; }
    // The one simulation; added to the world on first use.
    static ParticleSimulation& Get();

    void Add(ParticleSystem* system);
    void Remove(ParticleSystem* system);

    // Calls f(const ParticleSystem&) for each enabled system on an active object that has
    // particles to draw.
    template <class F>
    void ForEachVisible(F&& f) const {
        for (const auto& h : systems_) {
            const ParticleSystem* ps = h.Get();
            if (ps && ps->isActiveAndEnabled() && ps->particleCount() > 0) f(*ps);
        }
    }
    size_t systemCount() const;
    // Live particles over every system (the debug overlay shows it).
    size_t particleCount() const;

    void OnAnimate(float dt) override;

private:
    ParticleSimulation() = default;
    std::vector<Handle<ParticleSystem>> systems_;
    bool stepping_ = false;
};

}  // namespace engine
