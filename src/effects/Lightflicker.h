// A wavering lamp: the light's intensity wanders smoothly between two bounds.
#pragma once

#include "engine/runtime/Component.h"

class Lightflicker : public engine::Component {
    HC_COMPONENT(Lightflicker, engine::Component)
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;

    void Start() override;
    void Update() override;

private:
    float seed_ = 0.0f;  // picked once, so lamps side by side waver differently
};
