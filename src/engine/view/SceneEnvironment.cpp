// Scene environment component: designer table and the one in use.
#include "engine/view/SceneEnvironment.h"

namespace engine {

// A member left out of this table is not a designer field, though ViewSystem can still read it.
HC_DEFINE_COMPONENT(SceneEnvironment) {
    t.field("ambientColor", &SceneEnvironment::ambientColor)
        .field("fog", &SceneEnvironment::fog)
        .field("fogColor", &SceneEnvironment::fogColor)
        .field("fogStartDistance", &SceneEnvironment::fogStartDistance)
        .field("fogEndDistance", &SceneEnvironment::fogEndDistance)
        .field("sky", &SceneEnvironment::sky)
        .field("skyTopColor", &SceneEnvironment::skyTopColor)
        .field("skyHorizonColor", &SceneEnvironment::skyHorizonColor)
        .field("skyGroundColor", &SceneEnvironment::skyGroundColor)
        .field("sunGlow", &SceneEnvironment::sunGlow);
}

// Signing in makes this environment a candidate for current(), until OnDisable gives the slot
// back.
void SceneEnvironment::OnEnable() {
    view::DrawRegistry<SceneEnvironment>::Get().Add(this, drawSlot_);
}
void SceneEnvironment::OnDisable() {
    view::DrawRegistry<SceneEnvironment>::Get().Remove(drawSlot_);
}

// Returns null when no environment is active, and ViewSystem::Collect then uses the defaults. The
// callback cannot stop the loop, so the test on found keeps the first in registry order.
SceneEnvironment* SceneEnvironment::current() {
    SceneEnvironment* found = nullptr;
    view::DrawRegistry<SceneEnvironment>::Get().ForEach([&](SceneEnvironment& e) {
        if (!found && e.isActiveAndEnabled()) found = &e;
    });
    return found;
}

}  // namespace engine
