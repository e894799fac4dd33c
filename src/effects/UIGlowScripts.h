// A glow: the object's group opacity swings between 0 and 1 over 3 s, forever, after a
// start delay that differs a little from glow to glow.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Tween.h"

class UIGlowScripts : public engine::Component {
    HC_COMPONENT(UIGlowScripts, engine::Component)
public:
    float delayTime = 1.0f;  // [Units: s] base delay; wake adds a random 0.5 to 2 s

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenId glow_ = 0;
    bool awake_ = false;
};
