// The coin shop page. Its video offer is reward key 1: the ad manager pays the coins the
// offer's label promises.
#include "menu/ShopHandler.h"

#include "audio/SoundsHandler.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "meta/MenuSeams.h"
#include "mission/ScreenSteps.h"

using SV = StaticVariables;

HC_DEFINE_COMPONENT(ShopHandler) {
    t.field("obj_Scale", &ShopHandler::obj_Scale);
    t.field("obj_BottomBar", &ShopHandler::obj_BottomBar);
    // A value set by the designer lasts only when obj_BottomBar is empty; otherwise Awake replaces
    // it with the bar's measured height.
    t.field("_bottomBarPosY", &ShopHandler::_bottomBarPosY);
    t.field("_WatchVideoCost", &ShopHandler::_WatchVideoCost);
    t.op("OnButtonClick", &ShopHandler::OnButtonClick);
    t.op("OnExitAnimation", &ShopHandler::OnExitAnimation);
}

void ShopHandler::Awake() {
    Instance = this;
    if (engine::GameObject* bar = obj_BottomBar.Get()) _bottomBarPosY = bar->transform().localPosition().y;
}

void ShopHandler::OnEnable() {
    // Written on every enabling rather than once on wake, so a reopened page shows the current
    // amount.
    if (engine::ui::Text* label = _WatchVideoCost.Get()) label->text = std::to_string(SV::_iWatchVideoCoin);
}

void ShopHandler::OnButtonClick(std::string name) {
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
    // Like every page, the shop answers only once it is open, not while it animates.
    if (SV::mPopUpState != ePOPUP_STATE::Shop) return;
    if (name == "WatchVideo")
        if (IRewardedAds* ads = IRewardedAds::Instance()) ads->ShowRewardedVideo(1, IRewardedAds::kVideoAd);
}

// The caller picks the final state, but OnButtonClick answers only in `Shop`; any other value
// leaves the video offer silent. With six items the bar starts 0.3 s after the delay, and the
// state is set 0.35 s later, once the 0.25 s slide is over.
engine::Routine ShopHandler::OnEntryAnimation(ePOPUP_STATE state, float delay) {
    for (auto& h : obj_Scale)
        if (engine::GameObject* item = h.Get()) item->transform().setLocalScale(engine::Vec3(0.0f));
    co_await engine::WaitForSeconds(delay);
    for (auto& h : obj_Scale) {
        if (engine::GameObject* item = h.Get())
            engine::Tween::ScaleTo(*item, engine::Vec3(1.0f), {.time = kItemScaleTime, .ease = engine::Ease::EaseOutBack});
        co_await engine::WaitForSeconds(kItemGap);
    }
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY + kBarRise, kBarInTime, engine::Ease::EaseOutSine);
    co_await engine::WaitForSeconds(kBarInWait);
    SV::mPopUpState = state;
}

// Unlike the settings page's exit, this one leaves mPopUpState alone, so whoever starts it must
// set the next state.
engine::Routine ShopHandler::OnExitAnimation() {
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY, kBarOutTime, engine::Ease::EaseOutSine);
    // The wait outlasts the 0.2 s slide, so the bar is back at its rest height before the page is
    // hidden.
    co_await engine::WaitForSeconds(kBarOutWait);
    gameObject().SetActive(false);
}
