// A pointing arrow that bobs 7 units down from where it rests and back, forever.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Tween.h"

class ArrowAnimation : public engine::Component {
    HC_COMPONENT(ArrowAnimation, engine::Component)
public:
    float ypos = 0.0f;  // resting local height, taken on wake

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenId bob_ = 0;
    bool awake_ = false;
};
