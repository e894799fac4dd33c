// The main menu page's entrance. The title assembles only on the first showing per load of the
// scene; coming back from mission selection goes straight to the bottom bar.
#include "menu/MenuPageAnimationHandler.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "mission/ScreenSteps.h"
#include "state/StaticVariables.h"

using SV = StaticVariables;
using engine::Ease;

// The strings are the names by which fields and operations are found from outside the code.
// Renaming a member does not change its string, and a changed string breaks whatever looks it up.
HC_DEFINE_COMPONENT(MenuPageAnimationHandler) {
    using H = MenuPageAnimationHandler;
    t.field("obj_Bg", &H::obj_Bg);
    t.field("obj_TitleLetters", &H::obj_TitleLetters);
    t.field("obj_TitleSecondWord", &H::obj_TitleSecondWord);
    t.field("obj_TitleEmblem", &H::obj_TitleEmblem);
    t.field("obj_SubTitle", &H::obj_SubTitle);
    t.field("obj_CampaignBtn", &H::obj_CampaignBtn);
    t.field("txt_PlayProgression", &H::txt_PlayProgression);
    t.field("img_CampgianImgChange", &H::img_CampgianImgChange);
    t.field("spr_CampiganChange", &H::spr_CampiganChange);
    t.field("iStartImg", &H::iStartImg);
    t.field("obj_BottomBar", &H::obj_BottomBar);
    t.field("_bottomBarPosY", &H::_bottomBarPosY);
    t.field("_3dCharacterGirl", &H::_3dCharacterGirl);
    t.field("_3dCharacterBoy", &H::_3dCharacterBoy);
    t.field("isForFirstTime", &H::isForFirstTime);
    t.field("_fTimerForChangeImg", &H::_fTimerForChangeImg);
    t.op("OnEntryAnimation", &H::OnEntryAnimation);
    t.op("OnExitAnimation", &H::OnExitAnimation);
    t.op("ExitGame", &H::ExitGame);
}

namespace {

// Alpha of one title object from `from` to `to`, written through its group on every step.
void FadeTitle(engine::GameObject* go, float from, float to, float seconds) {
    if (!go) return;
    // Written at once, so the object does not show its old alpha until the tween's first step.
    screen_steps::SetAlpha(go, from);
    // The tween runs on after this function returns, so the callback keeps a handle and not the
    // raw pointer.
    engine::Handle<engine::GameObject> target(go);
    engine::Tween::ValueTo(*go, from, to, {.time = seconds, .ease = Ease::Linear}, [target](float v) {
        screen_steps::SetAlpha(target.Get(), v);
    });
}

// Grows from whatever scale the object has now to full size, so the entry must set
// kTitleStartScale first or there is nothing to see.
void ScaleTitle(engine::GameObject* go, float seconds) {
    if (go) engine::Tween::ScaleTo(*go, engine::Vec3(1.0f), {.time = seconds, .ease = Ease::EaseOutBounce});
}

}  // namespace

// Takes the bar's lowered height, from which both the entry and the exit work out their targets.
// It must be read before the first entry moves the bar, and it replaces any value set by the
// designer.
void MenuPageAnimationHandler::Awake() {
    if (engine::GameObject* bar = obj_BottomBar.Get()) _bottomBarPosY = bar->transform().localPosition().y;
}

// The division drops the fraction: 7 of 55 gives 700 / 55, shown as "12 %". A total of zero or
// less gives "0 %" instead of dividing by zero.
std::string MenuPageAnimationHandler::ProgressText(int unlocked, int total) {
    // Whole numbers throughout: 11 of 55 is exactly 20, where a float product may land on 19.99.
    // In 64 bits, so no unlocked count can overflow the product.
    const long long percent = total > 0 ? static_cast<long long>(unlocked) * 100 / total : 0;
    return std::to_string(percent) + " %";
}

engine::Routine MenuPageAnimationHandler::OnEntryAnimation() {
    // The exit switches both figures off, so each showing has to switch them on again.
    screen_steps::SetActive(_3dCharacterGirl.Get(), true);
    screen_steps::SetActive(_3dCharacterBoy.Get(), true);
    if (isForFirstTime) {
        // All title parts are shrunk or made transparent before the first wait, so the finished
        // title does not flash up before it assembles.
        for (auto& h : obj_TitleLetters)
            if (engine::GameObject* letter = h.Get()) letter->transform().setLocalScale(engine::Vec3(kTitleStartScale));
        // The subtitle is left out here because it only fades in and keeps its own scale.
        for (engine::GameObject* go : {obj_TitleSecondWord.Get(), obj_TitleEmblem.Get()})
            if (go) go->transform().setLocalScale(engine::Vec3(kTitleStartScale));
        for (auto& h : obj_TitleLetters) screen_steps::SetAlpha(h.Get(), 0.0f);
        for (engine::GameObject* go : {obj_TitleSecondWord.Get(), obj_TitleEmblem.Get(), obj_SubTitle.Get()})
            screen_steps::SetAlpha(go, 0.0f);
        // Held back until the bottom bar rises, further down.
        screen_steps::SetActive(obj_CampaignBtn.Get(), false);
        co_await engine::WaitForSeconds(0.1f);

        // Each letter starts 0.1 s after the one before, while that one's 0.2 s bounce still runs,
        // so they overlap. Five letters take 0.5 s to start. An empty handle still uses up its 0.1
        // s.
        for (auto& h : obj_TitleLetters) {
            ScaleTitle(h.Get(), 0.2f);
            FadeTitle(h.Get(), 0.0f, 1.0f, 0.15f);
            co_await engine::WaitForSeconds(0.1f);
        }
        ScaleTitle(obj_TitleSecondWord.Get(), 0.35f);
        FadeTitle(obj_TitleSecondWord.Get(), 0.0f, 1.0f, 0.25f);
        co_await engine::WaitForSeconds(0.15f);

        if (engine::GameObject* bg = obj_Bg.Get())
            engine::Tween::ShakePosition(*bg, engine::Vec3(5.0f), {.time = 0.25f, .ease = Ease::Linear});
        ScaleTitle(obj_TitleEmblem.Get(), 0.2f);
        FadeTitle(obj_TitleEmblem.Get(), 0.0f, 1.0f, 0.17f);
        co_await engine::WaitForSeconds(0.15f);

        FadeTitle(obj_SubTitle.Get(), 0.0f, 1.0f, 0.35f);
        co_await engine::WaitForSeconds(0.1f);
        // Cleared only after the whole title has been started; an entry stopped before this point
        // plays the title from the beginning next time.
        isForFirstTime = false;
    }

    // The target is counted from the height stored on wake, not from the present one, so repeated
    // showings do not push the bar higher each time.
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY + kBarRise, 0.35f, Ease::EaseOutSine);
    co_await engine::WaitForSeconds(0.2f);

    // On later showings the button is already active and just gets the punch.
    if (engine::GameObject* button = obj_CampaignBtn.Get()) {
        button->SetActive(true);
        engine::Tween::PunchScale(*button, engine::Vec3(0.75f), {.time = 0.25f, .ease = Ease::EaseOutSine});
    }
    // Written on each showing, as the highest open mission may have changed since the last one.
    if (engine::ui::Text* progress = txt_PlayProgression.Get())
        progress->text = ProgressText(SV::iUnlockedLevel(), SV::i_TotalLevels);
    // Stopped by the name it was started under. A second loop would fight the first over the
    // picture's position and step iStartImg twice as fast.
    StopCoroutine("CampaignPicture");
    StartCoroutine(CampaignPicture(), "CampaignPicture");
    co_await engine::WaitForSeconds(0.5f);
    // A pop-up the controller opened meanwhile keeps its own state.
    if (SV::mPopUpState == ePOPUP_STATE::None) SV::mPopUpState = ePOPUP_STATE::Menu;
}

engine::Routine MenuPageAnimationHandler::OnExitAnimation() {
    screen_steps::MoveLocalY(obj_BottomBar.Get(), _bottomBarPosY, 0.25f, Ease::EaseOutSine);
    // Longer than the 0.25 s slide, so the bar is down before the page goes.
    co_await engine::WaitForSeconds(0.35f);
    screen_steps::SetActive(_3dCharacterGirl.Get(), false);
    screen_steps::SetActive(_3dCharacterBoy.Get(), false);
    gameObject().SetActive(false);  // ends this routine and the picture's drift
}

void MenuPageAnimationHandler::NextPicture() {
    engine::ui::Image* image = img_CampgianImgChange.Get();
    // Pictures beyond kCycledPictures are not shown, however many the list holds. The return on
    // zero also protects the remainder below from dividing by zero.
    const int count = std::min(static_cast<int>(spr_CampiganChange.size()), kCycledPictures);
    if (count == 0) return;
    // The index can be set by the designer, so a value outside the list starts again at 0 instead
    // of reading past it.
    if (iStartImg < 0 || iStartImg >= count) iStartImg = 0;
    if (image) image->setSprite(spr_CampiganChange[static_cast<size_t>(iStartImg)]);
    // Points to the picture for the next call: with three pictures, showing index 2 moves on to 0.
    iStartImg = (iStartImg + 1) % count;
}

engine::Routine MenuPageAnimationHandler::CampaignPicture() {
    engine::ui::Image* image = img_CampgianImgChange.Get();
    if (!image) co_return;
    engine::GameObject& picture = image->gameObject();
    const float drift = std::max(_fTimerForChangeImg, 0.01f);  // a zero time would spin this loop
    // The rest is taken once: a page shown again mid-drift starts from there, not from where
    // the last drift left the picture.
    if (!pictureRestKnown_) {
        pictureRest_ = picture.transform().position();
        pictureRestKnown_ = true;
    }
    // A drift left from an earlier showing must be stopped before the picture is put back, or it
    // would pull it away from the rest again.
    engine::Tween::Stop(picture);
    picture.transform().setPosition(pictureRest_);
    const engine::Vec3 rest = pictureRest_;
    // Has no end of its own and runs until the routine is stopped or the page is switched off. One
    // round lasts twice the drift time: at 3 s the picture changes every 3 s and is back at its
    // rest after 6 s. Each wait equals its move, so a new move starts as the last one ends.
    for (;;) {
        engine::Tween::MoveTo(picture, rest - engine::Vec3(kPictureDrift, 0.0f, 0.0f), {.time = drift, .ease = Ease::Linear});
        NextPicture();
        co_await engine::WaitForSeconds(drift);
        engine::Tween::MoveTo(picture, rest, {.time = drift, .ease = Ease::Linear});
        NextPicture();
        co_await engine::WaitForSeconds(drift);
    }
}

void MenuPageAnimationHandler::ExitGame() { engine::Platform::App().Quit(); }
