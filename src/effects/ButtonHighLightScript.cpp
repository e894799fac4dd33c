// The pulse restarts each time the button is shown and stops, at rest, when it is hidden.
#include "effects/ButtonHighLightScript.h"

#include "engine/runtime/GameObject.h"

HC_DEFINE_COMPONENT(ButtonHighLightScript) {
    using B = ButtonHighLightScript;
    t.field("changeAmount", &B::changeAmount);
    t.field("totalTime", &B::totalTime);
    t.field("delayTime", &B::delayTime);
}

void ButtonHighLightScript::OnEnable() { StartCoroutine(Pulse(), "Pulse"); }

void ButtonHighLightScript::OnDisable() {
    // Hidden mid-swing, the button would come back enlarged and pulse around that.
    if (pulsing_) {
        engine::Tween::Stop(punch_);
        transform().setLocalScale(rest_);
        pulsing_ = false;
    }
    punch_ = 0;
}

engine::Routine ButtonHighLightScript::Pulse() {
    co_await engine::WaitForSeconds(delayTime);
    rest_ = transform().localScale();
    pulsing_ = true;
    engine::TweenParams p;
    p.time = 2.0f * totalTime;
    p.loop = engine::LoopType::Loop;
    punch_ = engine::Tween::PunchScale(gameObject(), engine::Vec3(changeAmount), std::move(p));
}
