// The shared pop-up animation. The state is the last thing the entry does, so the pop-up's
// buttons stay dead until the panel has landed and the emblem has opened.
#include "menu/PopUpAnimation.h"

#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "menu/MenuHandler.h"
#include "mission/ScreenSteps.h"

using SV = StaticVariables;
using engine::Ease;

// The entry routine is not among the named operations here; it is reached in code through
// PlayEntry, which supplies its state and delay.
HC_DEFINE_COMPONENT(PopUpAnimation) {
    using H = PopUpAnimation;
    t.field("obj_FadeObj", &H::obj_FadeObj);
    t.field("obj_MoveCenterObject", &H::obj_MoveCenterObject);
    t.field("obj_LeftHalf", &H::obj_LeftHalf);
    t.field("obj_RightHalf", &H::obj_RightHalf);
    t.field("obj_ScalingObj", &H::obj_ScalingObj);
    t.field("yPosStart", &H::yPosStart);
    t.field("f_HalfSlideDistance", &H::f_HalfSlideDistance);
    t.op("OnExitAnimation", &H::OnExitAnimation);
    t.op("OnValueChangeFillAmount", &H::OnValueChangeFillAmount);
}

namespace {

// Only x changes: y and z are read once, at the call, and become part of the tween's target.
void MoveLocalX(engine::GameObject* go, float x, float seconds, Ease ease) {
    if (!go) return;
    engine::Vec3 p = go->transform().localPosition();
    p.x = x;
    engine::Tween::MoveTo(*go, p, {.time = seconds, .ease = ease, .isLocal = true});
}

void ScaleX(engine::GameObject* go, float x, float seconds, Ease ease) {
    if (!go) return;
    engine::Vec3 s = go->transform().localScale();
    s.x = x;
    engine::Tween::ScaleTo(*go, s, {.time = seconds, .ease = ease});
}

// Without a live menu controller the bar step is skipped and the pop-up still animates.
void SlideMenuTopBar(bool in) {
    MenuHandler* menu = MenuHandler::Instance.Get();
    if (!menu) return;
    if (in) menu->SlideTopBarIn();
    else menu->SlideTopBarOut();
}

}  // namespace

// The panel must stand at its hidden height when this runs, because the exit returns it to this y;
// the entry's target is local y 0.
void PopUpAnimation::Awake() {
    if (engine::GameObject* panel = obj_MoveCenterObject.Get()) yPosStart = panel->transform().localPosition().y;
}

void PopUpAnimation::OnValueChangeFillAmount(float value) { screen_steps::SetAlpha(obj_FadeObj.Get(), value); }

// Stopping the running routines first keeps an unfinished exit from deactivating the pop-up after
// it has been reopened.
void PopUpAnimation::PlayEntry(ePOPUP_STATE state, float delay) {
    StopAllCoroutines();
    StartCoroutine(OnEntryAnimation(static_cast<int>(state), delay), "OnEntryAnimation");
}

// An entry cut short here never reaches its last line, so it cannot set its state after the close.
void PopUpAnimation::PlayExit() {
    StopAllCoroutines();
    StartCoroutine(OnExitAnimation(0.0f), "OnExitAnimation");
}

// After the delay the panel takes 0.55 s and the halves 0.15 s, so with delay 0 the state is set
// about 0.7 s after the start.
engine::Routine PopUpAnimation::OnEntryAnimation(int state, float delay) {
    // Cleared before the wait, or the background would show at its old alpha during the delay.
    OnValueChangeFillAmount(0.0f);
    co_await engine::WaitForSeconds(delay);

    SlideMenuTopBar(false);
    // The tween calls back on later frames, so it holds a handle and does nothing once the
    // component is gone.
    engine::Handle<PopUpAnimation> self(this);
    auto fade = [self](float v) {
        if (PopUpAnimation* p = self.Get()) p->OnValueChangeFillAmount(v);
    };
    engine::Tween::ValueTo(gameObject(), 0.0f, 1.0f, {.time = kEntryFadeTime, .ease = Ease::EaseOutSine}, fade);
    screen_steps::MoveLocalY(obj_MoveCenterObject.Get(), 0.0f, kPanelInTime, Ease::EaseOutBack);
    // Slightly longer than the 0.5 s move, so the halves start only after the panel has landed.
    co_await engine::WaitForSeconds(kPanelInWait);

    MoveLocalX(obj_LeftHalf.Get(), -f_HalfSlideDistance, kHalvesOutTime, Ease::EaseOutBack);
    MoveLocalX(obj_RightHalf.Get(), f_HalfSlideDistance, kHalvesOutTime, Ease::EaseOutBack);
    ScaleX(obj_ScalingObj.Get(), 1.0f, kHalvesOutTime, Ease::EaseOutBack);
    co_await engine::WaitForSeconds(kHalvesOutWait);

    SV::mPopUpState = static_cast<ePOPUP_STATE>(state);
}

// Runs about 0.75 s: 0.2 for the halves, 0.4 for the panel, 0.15 for the fade. It never writes the
// pop-up state; that is left to whoever closes the pop-up.
engine::Routine PopUpAnimation::OnExitAnimation(float /*delay*/) {
    MoveLocalX(obj_LeftHalf.Get(), 0.0f, kHalvesInTime, Ease::EaseInBack);
    MoveLocalX(obj_RightHalf.Get(), 0.0f, kHalvesInTime, Ease::EaseInBack);
    ScaleX(obj_ScalingObj.Get(), 0.0f, kHalvesInTime, Ease::EaseInBack);
    co_await engine::WaitForSeconds(kHalvesInWait);

    screen_steps::MoveLocalY(obj_MoveCenterObject.Get(), yPosStart, kPanelOutTime, Ease::EaseInBack);
    SlideMenuTopBar(true);
    co_await engine::WaitForSeconds(kPanelOutTime);

    engine::Handle<PopUpAnimation> self(this);
    engine::Tween::ValueTo(gameObject(), 1.0f, 0.0f, {.time = kExitFadeTime, .ease = Ease::EaseInSine}, [self](float v) {
        if (PopUpAnimation* p = self.Get()) p->OnValueChangeFillAmount(v);
    });
    co_await engine::WaitForSeconds(kExitFadeTime);
    // Must come last, since deactivating the object earlier would cut off the fade.
    gameObject().SetActive(false);
}
