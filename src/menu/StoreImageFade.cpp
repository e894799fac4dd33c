// An image cycling its pictures: it fades almost out, changes picture, and fades back in.
#include "menu/StoreImageFade.h"

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Tween.h"

HC_DEFINE_COMPONENT(StoreImageFade) {
    t.field("_ChangeImg", &StoreImageFade::_ChangeImg);
    t.field("_Sprs", &StoreImageFade::_Sprs);
    t.field("spriteVal", &StoreImageFade::spriteVal);
    t.field("delayTime", &StoreImageFade::delayTime);
    t.op("FadeValues", &StoreImageFade::FadeValues);
}

void StoreImageFade::OnEnable() {
    StopCoroutine("Cycle");
    StartCoroutine(Cycle(), "Cycle");
}

void StoreImageFade::OnDisable() {
    // The routine ends with the component; its fade must not keep running on a hidden image.
    if (fade_) engine::Tween::Stop(fade_);
    fade_ = 0;
}

void StoreImageFade::FadeValues(float value) {
    if (engine::ui::Image* image = _ChangeImg.Get()) image->color = engine::Color(1.0f, 1.0f, 1.0f, value);
}

engine::Routine StoreImageFade::Cycle() {
    engine::Handle<StoreImageFade> self(this);
    auto write = [self](float v) {
        if (StoreImageFade* s = self.Get()) s->FadeValues(v);
    };
    for (;;) {
        // The facility's own ease on the way out, as the designers tuned it; linear back in.
        engine::TweenParams out;
        out.time = delayTime + 2.0f;
        fade_ = engine::Tween::ValueTo(gameObject(), 1.0f, 0.1f, out, write);
        co_await engine::WaitForSeconds(delayTime + 2.1f);

        if (!_Sprs.empty()) {
            if (spriteVal < 0 || spriteVal >= static_cast<int>(_Sprs.size())) spriteVal = 0;
            if (engine::ui::Image* image = _ChangeImg.Get()) image->setSprite(_Sprs[static_cast<size_t>(spriteVal)]);
            spriteVal = spriteVal + 1 >= static_cast<int>(_Sprs.size()) ? 0 : spriteVal + 1;
        }
        fade_ = engine::Tween::ValueTo(gameObject(), 0.1f, 1.0f, {.time = delayTime + 1.5f, .ease = engine::Ease::Linear},
                                       write);
        co_await engine::WaitForSeconds(delayTime + 1.75f);
    }
}
