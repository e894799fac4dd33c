// Intensity follows gradient noise over time, so it wavers instead of jumping.
#include "effects/Lightflicker.h"

#include "effects/EffectMath.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"
#include "engine/view/Light.h"

// Start picks one noise coordinate per lamp and Update moves along the other with game time,
// mapping the result onto the light's intensity.
HC_DEFINE_COMPONENT(Lightflicker) {
    t.field("minFlickerIntensity", &Lightflicker::minFlickerIntensity);
    t.field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
}

void Lightflicker::Start() { seed_ = engine::Random::Range(0.0f, 6.0f); }

void Lightflicker::Update() {
    auto* light = gameObject().GetComponent<engine::Light>();
    if (!light) return;
    const float n = effects::PerlinNoise(seed_, static_cast<float>(engine::Time::time()));
    // With the default bounds, noise of 0.5 gives 0.5 + 2.0 * 0.5 = 1.5.
    light->intensity = engine::math::Lerp(minFlickerIntensity, maxFlickerIntensity, n);
}
