// The press: from scale 1 down to 0.9 and back with a small overshoot.
#include "effects/ButtonClickAnimation.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Tween.h"

HC_DEFINE_COMPONENT(ButtonClickAnimation) {
    t.op("OnPointerDown", &ButtonClickAnimation::OnPointerDown);
    t.op("OnPointerUp", &ButtonClickAnimation::OnPointerUp);
}

void ButtonClickAnimation::OnPointerDown() {
    engine::GameObject& go = gameObject();
    // A second tap mid-press starts over from full size, so quick taps never shrink it
    // further than one press does.
    engine::Tween::Stop(go);
    go.transform().setLocalScale(engine::Vec3(1.0f));
    engine::TweenParams down;
    down.time = 0.1f;
    down.ease = engine::Ease::Linear;
    engine::Tween::ScaleTo(go, engine::Vec3(0.9f), std::move(down));
    // The way back starts when the way down ends. Two scale requests on one object would
    // replace each other, so it is started as a value tween that owns the same object
    // (stopping the object's tweens ends it too).
    engine::TweenParams up;
    up.time = 0.1f;
    up.delay = 0.1f;
    up.ease = engine::Ease::EaseOutBack;
    engine::Handle<engine::GameObject> target(&go);
    engine::Tween::ValueTo(go, engine::Vec3(0.9f), engine::Vec3(1.0f), std::move(up),
                           [target](const engine::Vec3& s) {
                               if (engine::GameObject* g = target.Get()) g->transform().setLocalScale(s);
                           });
}
