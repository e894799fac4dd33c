// The arrow bobs on its local height only, so a layout that moves it sideways still works.
#include "effects/ArrowAnimation.h"

#include "engine/runtime/GameObject.h"

HC_DEFINE_COMPONENT(ArrowAnimation) { t.field("ypos", &ArrowAnimation::ypos); }

// The rest height is read from the scene object here and replaces whatever value the ypos field
// held.
void ArrowAnimation::Awake() {
    ypos = transform().localPosition().y;
    awake_ = true;
}

void ArrowAnimation::OnEnable() {
    if (!awake_) return;
    engine::TweenParams p;
    p.time = 0.35f;
    p.ease = engine::Ease::Linear;
    p.loop = engine::LoopType::PingPong;
    // The callback holds a handle instead of this, so a tween step arriving after the object is
    // gone does nothing.
    engine::Handle<engine::GameObject> self(&gameObject());
    bob_ = engine::Tween::ValueTo(gameObject(), ypos, ypos - 7.0f, std::move(p), [self](float y) {
        if (engine::GameObject* g = self.Get()) {
            engine::Vec3 pos = g->transform().localPosition();
            pos.y = y;
            g->transform().setLocalPosition(pos);
        }
    });
}

// Puts the arrow back at rest, so the next OnEnable starts without a jump. A bob_ of 0 means no
// tween was started.
void ArrowAnimation::OnDisable() {
    if (!bob_) return;
    engine::Tween::Stop(bob_);
    bob_ = 0;
    engine::Vec3 pos = transform().localPosition();
    pos.y = ypos;
    transform().setLocalPosition(pos);
}
