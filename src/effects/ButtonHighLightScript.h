// An attention pulse: a button that keeps punching its scale while it is shown.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Tween.h"

class ButtonHighLightScript : public engine::Component {
    HC_COMPONENT(ButtonHighLightScript, engine::Component)
public:
    float changeAmount = 0.1f;  // punch size, a fraction of unit scale
    float totalTime = 0.25f;    // [Units: s] half of one punch
    float delayTime = 0.25f;    // [Units: s] wait before the pulse starts

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Pulse();
    engine::TweenId punch_ = 0;
    engine::Vec3 rest_{1.0f};
    bool pulsing_ = false;
};
