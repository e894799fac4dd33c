// Menu parallax: the menu layer drifts and tilts a little against the pointer's movement.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class ParallaxMenu : public engine::Component {
    HC_COMPONENT(ParallaxMenu, engine::Component)
public:
    engine::Handle<engine::GameObject> canvas;  // the layer that moves
    float smoothTime = 0.3f;                    // [Units: s]
    engine::Vec2 minMaxXAxis{0.0f};             // x: minimum, y: maximum
    engine::Vec2 minMaxYAxis{0.0f};
    float mouseSensitivity = 50.0f;

    void Awake() override;
    void Update() override;

private:
    engine::Vec2 target_{0.0f};
    engine::Vec2 shown_{0.0f};
    engine::Vec2 velocity_{0.0f};
};
