// The background breathes from the opacity it was given down to 0.35 over 3 s and back.
#include "effects/BGFadeScripts.h"

#include "engine/runtime/GameObject.h"

HC_DEFINE_COMPONENT(BGFadeScripts) { t.field("_bgCanvasGroup", &BGFadeScripts::_bgCanvasGroup); }

void BGFadeScripts::Awake() {
    if (engine::ui::CanvasGroup* g = _bgCanvasGroup.Get()) rest_ = g->alpha;
    awake_ = true;
}

void BGFadeScripts::OnEnable() {
    if (!awake_) return;
    engine::ui::CanvasGroup* g = _bgCanvasGroup.Get();
    if (!g) return;
    engine::TweenParams p;
    p.time = 3.0f;
    p.ease = engine::Ease::Linear;
    p.loop = engine::LoopType::PingPong;
    engine::Handle<engine::ui::CanvasGroup> group(g);
    breath_ = engine::Tween::ValueTo(gameObject(), rest_, 0.35f, std::move(p), [group](float a) {
        if (engine::ui::CanvasGroup* cg = group.Get()) cg->alpha = a;
    });
}

void BGFadeScripts::OnDisable() {
    // Shown again, the page breathes from the start rather than from mid-swing.
    if (!breath_) return;
    engine::Tween::Stop(breath_);
    breath_ = 0;
    if (engine::ui::CanvasGroup* g = _bgCanvasGroup.Get()) g->alpha = rest_;
}
