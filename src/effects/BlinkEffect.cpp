// The title flicker: ticks at random short intervals, each cycle a dim and a bright one.
#include "effects/BlinkEffect.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"

HC_DEFINE_COMPONENT(BlinkEffect) {
    using B = BlinkEffect;
    t.field("_blinkObj", &B::_blinkObj);
    t.field("isRepeat", &B::isRepeat);
    t.field("alphaVal", &B::alphaVal);
    t.field("_conditionCheck", &B::_conditionCheck);
    t.field("minDelay", &B::minDelay);
    t.field("maxDelay", &B::maxDelay);
    t.op("Blink", &B::Blink);
    t.op("SetAlphaValue", &B::SetAlphaValue);
}

void BlinkEffect::Blink() {
    StopCoroutine("Blink");
    engine::Tween::Stop(fade_);
    StartCoroutine(BlinkRoutine(), "Blink");
}

void BlinkEffect::SetAlphaValue(float value) {
    if (engine::ui::CanvasGroup* group = _blinkObj.Get()) group->alpha = value;
}

void BlinkEffect::OnDisable() {
    // The routine ends by itself; the closing fade is a tween and would run on.
    engine::Tween::Stop(fade_);
    fade_ = 0;
}

engine::Routine BlinkEffect::BlinkRoutine() {
    for (;;) {
        _conditionCheck = 0;
        while (_conditionCheck < 4) {
            co_await engine::WaitForSeconds(engine::Random::Range(minDelay, maxDelay));
            SetAlphaValue(alphaVal);
            alphaVal += 0.7f;
            if (alphaVal > 1.0f) {
                alphaVal = 0.3f;
                ++_conditionCheck;
                // Each cycle a little slower, so the sign settles rather than stops dead.
                minDelay += 0.005f;
                maxDelay += 0.005f;
            }
        }
        engine::TweenParams p;
        p.time = 0.1f;
        p.ease = engine::Ease::Linear;
        engine::Handle<BlinkEffect> self(this);
        fade_ = engine::Tween::ValueTo(gameObject(), 0.3f, 1.0f, std::move(p), [self](float v) {
            if (BlinkEffect* b = self.Get()) b->SetAlphaValue(v);
        });
        if (!isRepeat) co_return;
        co_await engine::WaitForSeconds(engine::Random::Range(3.0f, 5.0f));
    }
}
