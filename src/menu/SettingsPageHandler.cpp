// The page keeps the screen state at None until its last step, so taps during the animation
// reach nothing; closing the credits hands the buttons back at once.
#include "menu/SettingsPageHandler.h"

#include "audio/SoundsHandler.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "meta/MenuSeams.h"
#include "state/StaticVariables.h"

using SV = StaticVariables;

HC_DEFINE_COMPONENT(SettingsPageHandler) {
    t.field("obj_Credits", &SettingsPageHandler::obj_Credits);
    t.field("obj_Scale", &SettingsPageHandler::obj_Scale);
    t.field("obj_BottomBar", &SettingsPageHandler::obj_BottomBar);
    t.op("OnEntryAnimation", &SettingsPageHandler::OnEntryAnimation);
    t.op("OnExitAnimation", &SettingsPageHandler::OnExitAnimation);
    t.op("OnButtonClick", &SettingsPageHandler::OnButtonClick);
    t.op("OnMoreGames", &SettingsPageHandler::OnMoreGames);
}

namespace {
// Changes only the local y; x and z keep the values they have at the call. The tween runs on after
// this returns, so a caller that must see the bar arrive has to wait for itself: both routines
// wait kBarWait, 0.5 s for a 0.25 s slide.
void MoveBarTo(engine::GameObject& bar, float y, float time) {
    engine::Vec3 p = bar.transform().localPosition();
    p.y = y;
    engine::Tween::MoveTo(bar, p, {.time = time, .ease = engine::Ease::EaseOutSine, .isLocal = true});
}
}  // namespace

void SettingsPageHandler::Awake() {
    // Has to be read before an entry raises the bar, since both routines compute their target from
    // it: a bar resting at -60 rises to 40 and returns to -60.
    if (auto* bar = obj_BottomBar.Get()) _bottomBarPosY = bar->transform().localPosition().y;
}

// The state is not touched before the last line, so taps are ignored meanwhile only if the caller
// has already set None. With four items the bar starts 0.3 s after the delay and `Settings`
// follows 0.5 s later.
engine::Routine SettingsPageHandler::OnEntryAnimation(float delay) {
    // All items shrink before the delay, otherwise they would show at full size until their turn
    // came.
    for (auto& h : obj_Scale)
        if (auto* item = h.Get()) item->transform().setLocalScale(engine::Vec3(0.0f));
    co_await engine::WaitForSeconds(delay);
    for (auto& h : obj_Scale) {
        if (auto* item = h.Get())
            engine::Tween::ScaleTo(*item, engine::Vec3(1.0f), {.time = kItemScaleTime, .ease = engine::Ease::EaseOutBack});
        // The gap is half the scale time, so neighbouring items overlap. An empty handle still
        // uses up its gap.
        co_await engine::WaitForSeconds(kItemGap);
    }
    if (auto* bar = obj_BottomBar.Get()) MoveBarTo(*bar, _bottomBarPosY + kBarRise, kBarTime);
    co_await engine::WaitForSeconds(kBarWait);
    SV::mPopUpState = ePOPUP_STATE::Settings;
}

engine::Routine SettingsPageHandler::OnExitAnimation() {
    // The target is the stored rest height, not the current one minus kBarRise, so repeated
    // openings cannot make the bar drift.
    if (auto* bar = obj_BottomBar.Get()) MoveBarTo(*bar, _bottomBarPosY, kBarTime);
    co_await engine::WaitForSeconds(kBarWait);
    // The state first: deactivating the page ends this routine.
    SV::mPopUpState = ePOPUP_STATE::Menu;
    gameObject().SetActive(false);
}

void SettingsPageHandler::OnButtonClick(std::string name) {
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
    engine::GameObject* credits = obj_Credits.Get();
    if (SV::mPopUpState == ePOPUP_STATE::Settings && name == "Credits") {
        // None during the entry makes a second tap match neither branch; the animation receives
        // `Credits` as the state to set when it has finished.
        SV::mPopUpState = ePOPUP_STATE::None;
        if (!credits) {
            SV::mPopUpState = ePOPUP_STATE::Settings;  // nothing to show: the page stays usable
            return;
        }
        credits->SetActive(true);
        if (IPopUpAnimation* anim = IPopUpAnimation::On(*credits)) {
            anim->PlayEntry(ePOPUP_STATE::Credits, 0.0f);
        } else {
            SV::mPopUpState = ePOPUP_STATE::Credits;  // a pop-up without animation is open at once
        }
    } else if (SV::mPopUpState == ePOPUP_STATE::Credits && name == "Close") {
        SV::mPopUpState = ePOPUP_STATE::None;
        // With the credits object gone there is nothing to hide, but the state still returns to
        // `Settings` below, so the page does not stay locked.
        if (credits) {
            if (IPopUpAnimation* anim = IPopUpAnimation::On(*credits)) {
                anim->PlayExit();
            } else {
                credits->SetActive(false);
            }
        }
        SV::mPopUpState = ePOPUP_STATE::Settings;
    }
}

void SettingsPageHandler::OnMoreGames() {
    if (IStoreLinks* links = IStoreLinks::Instance()) links->ShowMoreGames();
}
