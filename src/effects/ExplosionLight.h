// The flash of a blast: the object's light jumps to its peak and dies away, each time the
// object is shown and each time it is told to "Flash" (an effect that is moved and replayed).
#pragma once

#include "engine/runtime/Component.h"

class ExplosionLight : public engine::Component {
    HC_COMPONENT(ExplosionLight, engine::Component)
public:
    float peakIntensity = 4.0f;  // [Limit: >= 0]
    float seconds = 0.45f;       // until it is dark again [Units: s] [Limit: > 0]
    // Off for an effect that is shown from the start and replayed by name (the rocket's).
    bool flashOnEnable = true;

    void OnEnable() override;
    void Update() override;

    void Flash();

private:
    float left_ = 0.0f;  // seconds of the flash still to come
};
