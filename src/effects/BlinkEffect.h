// A neon-sign flicker of a title: a few quick dim/bright ticks that slow down, then a short
// fade up to fully lit; optionally repeated every few seconds.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/CanvasGroup.h"

class BlinkEffect : public engine::Component {
    HC_COMPONENT(BlinkEffect, engine::Component)
public:
    engine::Handle<engine::ui::CanvasGroup> _blinkObj;  // the element whose opacity flickers
    bool isRepeat = false;                               // flicker again every 3 to 5 s
    float alphaVal = 0.3f;                               // opacity of the next tick
    int _conditionCheck = 0;                             // cycles done in this run
    float minDelay = 0.035f;                             // [Units: s] wait between ticks
    float maxDelay = 0.085f;

    // Starts the flicker (the page that owns the title calls it each time it opens);
    // a flicker already running starts over.
    void Blink();
    // Sets the element's opacity; nothing without an element.
    void SetAlphaValue(float value);

    void OnDisable() override;

private:
    engine::Routine BlinkRoutine();
    engine::TweenId fade_ = 0;
};
