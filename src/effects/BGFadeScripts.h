// A breathing background: its group opacity swings slowly down to 0.35 and back, forever.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/CanvasGroup.h"

class BGFadeScripts : public engine::Component {
    HC_COMPONENT(BGFadeScripts, engine::Component)
public:
    engine::Handle<engine::ui::CanvasGroup> _bgCanvasGroup;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::TweenId breath_ = 0;
    float rest_ = 1.0f;
    bool awake_ = false;
};
