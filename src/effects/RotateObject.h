// A slow turntable: the object turns about the world up axis at 25 degrees a second.
#pragma once

#include "engine/runtime/Component.h"

class RotateObject : public engine::Component {
    HC_COMPONENT(RotateObject, engine::Component)
public:
    void Update() override;
};
