// Several glows on one page start apart, so they never pulse in step.
#include "effects/UIGlowScripts.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Random.h"
#include "engine/ui/CanvasGroup.h"

// Awake fixes this glow's delay once, each enable starts an endless opacity tween after it, and
// each disable stops that tween by its id.
HC_DEFINE_COMPONENT(UIGlowScripts) { t.field("delayTime", &UIGlowScripts::delayTime); }

void UIGlowScripts::Awake() {
    // With the default of 1, the wait becomes 1.5 to 3 s.
    delayTime += engine::Random::Range(0.5f, 2.0f);
    awake_ = true;
}

void UIGlowScripts::OnEnable() {
    if (!awake_) return;
    auto* g = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (!g) return;  // nothing to glow
    engine::TweenParams p;
    p.time = 3.0f;
    p.delay = delayTime;
    p.ease = engine::Ease::Linear;
    p.loop = engine::LoopType::PingPong;
    // The tween holds a handle, not a raw pointer, so a destroyed group is skipped.
    engine::Handle<engine::ui::CanvasGroup> group(g);
    glow_ = engine::Tween::ValueTo(gameObject(), 0.0f, 1.0f, std::move(p), [group](float a) {
        if (engine::ui::CanvasGroup* cg = group.Get()) cg->alpha = a;
    });
}

void UIGlowScripts::OnDisable() {
    engine::Tween::Stop(glow_);
    glow_ = 0;
}
