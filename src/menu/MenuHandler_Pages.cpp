// The menu's page and pop-up routines, the top bar and the fade overlay. Each routine runs on
// the controller, which lives as long as the menu scene; the pages' own animations run on the
// pages and set the state where they end.
#include "menu/MenuHandler.h"

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "menu/DailyBonusScript.h"
#include "menu/MenuPageAnimationHandler.h"
#include "menu/SettingsPageHandler.h"
#include "menu/ShopHandler.h"
#include "meta/HealthPurchaseController.h"
#include "mission/StarRewardsManager.h"

using SV = StaticVariables;

namespace {

// Does nothing when no SoundsHandler instance exists, so the page routines call it without a check
// of their own.
void PlayMusic(eBGSoundSource track) {
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnChangeBGSound(track);
}

}  // namespace

// ---- the top bar and the overlay ---------------------------------------------------------------

void MenuHandler::SetTopBarButtonsVisible(bool visible) {
    // The list holds pointers to the handles, and each button is resolved on its own: when one
    // button or its parent is missing, the other is still handled.
    for (auto* h : {&_ShopButton, &_LifePurchaseBtn}) {
        engine::GameObject* button = h->Get();
        if (!button) continue;
        button->SetActive(visible);
        // The touch area is the parent's: a hidden button must not take taps there either.
        engine::Transform* parent = button->transform().parent();
        if (!parent) continue;
        engine::ui::SetButtonLive(parent->gameObject(), visible);
    }
}

namespace {
// Returns the id of the new slide. The caller must store it in topBarTween_ and pass it back as
// previous next time, or two slides would pull at the bar at once.
engine::TweenId MoveBarY(engine::GameObject& bar, float y, engine::TweenId previous, float time) {
    // One slide at a time: a slide out that starts while one in still runs takes over from it.
    if (previous) engine::Tween::Stop(previous);
    // Only y changes. It is an absolute height, not a step from the present one, so a slide that
    // starts halfway through another still ends in the right place. The time is the full one
    // however short the way left is.
    engine::Vec3 p = bar.transform().localPosition();
    p.y = y;
    return engine::Tween::MoveTo(bar, p, {.time = time, .ease = engine::Ease::EaseOutSine, .isLocal = true});
}
}  // namespace

// The shown height is the hidden one less kTopBarDrop: a bar hidden at y 300 comes to rest at 248.
// Every slide in also turns the shop and lives buttons back on, which undoes the hiding done by
// ShowShopPage.
void MenuHandler::SlideTopBarIn() {
    SetTopBarButtonsVisible(true);
    if (engine::GameObject* bar = obj_TopBar.Get()) topBarTween_ = MoveBarY(*bar, fTopBarPosY - kTopBarDrop, topBarTween_, kTopBarTime);
}

// Leaves the two buttons as they are; they ride out of view with the bar, and the next
// SlideTopBarIn turns them on.
void MenuHandler::SlideTopBarOut() {
    if (engine::GameObject* bar = obj_TopBar.Get()) topBarTween_ = MoveBarY(*bar, fTopBarPosY, topBarTween_, kTopBarTime);
}

void MenuHandler::FadeIn() { StartFade(1.0f); }
void MenuHandler::FadeOut() { StartFade(0.0f); }

// Starts from the present alphaVal rather than from 0 or 1, so a fade that cuts another short does
// not jump. A FadeOut called when the overlay is at 0.4 runs from 0.4 to 0, still over the full
// kFadeTime.
void MenuHandler::StartFade(float to) {
    if (fadeTween_) engine::Tween::Stop(fadeTween_);
    // The tween outlives this call, so the callback holds a handle and gives up when the
    // controller is gone.
    engine::Handle<MenuHandler> self(this);
    fadeTween_ = engine::Tween::ValueTo(gameObject(), alphaVal, to, {.time = kFadeTime, .ease = engine::Ease::Linear},
                                        [self](float v) {
                                            MenuHandler* m = self.Get();
                                            if (!m) return;
                                            // Recorded on each step, even without an overlay
                                            // image, because the next StartFade takes its starting
                                            // alpha from here.
                                            m->alphaVal = v;
                                            if (engine::ui::Image* img = m->_img.Get()) img->color.a = v;
                                        });
}

// ---- the selection pages, reached by name only ------------------------------------------------

bool MenuHandler::StartPageEntry(engine::GameObject& page, float delay) {
    // The callers ignore the result and set the screen state themselves, so a page without this
    // routine still opens, just without its entrance.
    return page.SendMessage("OnEntryAnimation", delay, engine::SendMessageOptions::DontRequireReceiver);
}

void MenuHandler::StartPageExit(engine::GameObject& page) {
    // A page without an exit routine goes at once rather than staying on screen.
    if (!page.SendMessage("OnExitAnimation", 0.0f, engine::SendMessageOptions::DontRequireReceiver))
        page.SetActive(false);
}

// ---- the main menu page -------------------------------------------------------------------------

engine::Routine MenuHandler::ShowMenuPage(float delay) {
    // The music changes before the wait, so it is already playing when the page appears.
    PlayMusic(eBGSoundSource::Menu);
    co_await engine::WaitForSeconds(delay);
    FadeOut();
    if (engine::GameObject* page = obj_MenuPage.Get()) {
        page->SetActive(true);
        if (auto* anim = page->GetComponent<MenuPageAnimationHandler>()) {
            // An exit still running would switch the page off when it ends, after the page had
            // been shown again; it must be stopped before the entry starts.
            anim->StopAllCoroutines();
            anim->StartCoroutine(anim->OnEntryAnimation(), "OnEntryAnimation");
        } else if (SV::mPopUpState == ePOPUP_STATE::None) {
            // With no animation to do it, the state has to leave None here. A state set by
            // something else meanwhile is kept.
            SV::mPopUpState = ePOPUP_STATE::Menu;
        }
    }
    co_await engine::WaitForSeconds(0.25f);
    SlideTopBarIn();
    // At most one of the two pop-ups opens: without the first-time key the welcome wins and the
    // daily bonus is not even asked about. Each runs as a routine of its own with its own delay,
    // so this one ends here without waiting for it.
    if (!engine::Prefs::HasKey(str_FirstTimeData)) {
        StartCoroutine(ShowPopUp(obj_FirstTimePopUp, ePOPUP_STATE::FirstTimePopUp, kWelcomeDelay), "ShowPopUp");
    } else if (DailyBonusScript::CanClaimToday()) {
        StartCoroutine(ShowPopUp(obj_DailyBonusPopUp, ePOPUP_STATE::DailyBonus, kDailyBonusDelay), "ShowPopUp");
    }
}

// The bar slides out even when the page is missing or already hidden. A page whose handler is
// absent or disabled is switched off at once, since no exit routine would do it.
void MenuHandler::CloseMenuPage() {
    SlideTopBarOut();
    engine::GameObject* page = obj_MenuPage.Get();
    if (!page || !page->activeInHierarchy()) return;
    if (auto* anim = page->GetComponent<MenuPageAnimationHandler>(); anim && anim->isActiveAndEnabled()) {
        anim->StopAllCoroutines();
        anim->StartCoroutine(anim->OnExitAnimation(), "OnExitAnimation");
    } else {
        page->SetActive(false);
    }
}

// ---- mission and gun selection ----------------------------------------------------------------

engine::Routine MenuHandler::ShowLevelSelection() {
    PlayMusic(eBGSoundSource::Selection);
    co_await engine::WaitForSeconds(0.65f);
    engine::GameObject* page = obj_LevelSelectionPage.Get();
    if (page) page->SetActive(true);
    SocialButtonCheck();
    WriteThemeTexts();
    // The entry is told to wait 0.25 s, the same as the wait below, so it is timed to the moment
    // the overlay starts to clear.
    if (page) StartPageEntry(*page, 0.25f);
    co_await engine::WaitForSeconds(0.25f);
    SlideTopBarIn();
    FadeOut();
    // Set last, about 0.9 s after the start. OnButtonClick acts by this state, so setting it
    // sooner would let the page's buttons work while it is still covered.
    SV::mPopUpState = ePOPUP_STATE::LevelSelection;
}

// Ends as the fade starts, not when the screen is covered: the overlay turns opaque 0.25 s later,
// about 0.4 s after the call. The screen state is left alone.
engine::Routine MenuHandler::CloseLevelSelection() {
    SlideTopBarOut();
    if (engine::GameObject* page = obj_LevelSelectionPage.Get()) StartPageExit(*page);
    co_await engine::WaitForSeconds(0.15f);
    FadeIn();
}

engine::Routine MenuHandler::ShowGunSelection() {
    PlayMusic(eBGSoundSource::Selection);
    // Worked out again for the selected mission, with the present choice passed in, and done
    // before the page opens so that its entry finds the new value.
    SV::mGunSelectedState = SV::GetLevelGunState(SV::iSelectedLevel(), SV::mGunSelectedState);
    co_await engine::WaitForSeconds(0.5f);
    engine::GameObject* page = obj_GunSelectionPage.Get();
    if (page) page->SetActive(true);
    SocialButtonCheck();
    if (StarRewardsManager* stars = StarRewardsManager::Instance.Get()) stars->ResetData();
    // The lives cost depends on the selected mission, so the label is written afresh on each
    // opening, before the overlay clears.
    WritePlayButtonHealth();
    if (page) StartPageEntry(*page, 0.25f);
    co_await engine::WaitForSeconds(0.25f);
    SlideTopBarIn();
    FadeOut();
    SV::mPopUpState = ePOPUP_STATE::GunSelection;
}

// Keeps the same timing as CloseLevelSelection and leaves the state alone too.
engine::Routine MenuHandler::CloseGunSelection() {
    SlideTopBarOut();
    if (engine::GameObject* page = obj_GunSelectionPage.Get()) StartPageExit(*page);
    co_await engine::WaitForSeconds(0.15f);
    FadeIn();
}

// ---- the coin shop ---------------------------------------------------------------------------------

engine::Routine MenuHandler::ShowShopPage() {
    SlideTopBarOut();
    co_await engine::WaitForSeconds(0.25f);
    // The fade begins at 0.25 s and takes 0.25 s, so the screen is covered at 0.5 s. The page is
    // switched on at 0.65 s, behind the overlay, which starts to clear at 0.9 s.
    FadeIn();
    co_await engine::WaitForSeconds(0.4f);
    if (engine::GameObject* page = obj_ShopPage.Get()) {
        page->SetActive(true);
        if (auto* shop = page->GetComponent<ShopHandler>(); shop && shop->isActiveAndEnabled()) {
            shop->StopAllCoroutines();
            // The state is handed to the entry routine, which sets it when it ends; only the
            // branch without a working handler sets it here.
            shop->StartCoroutine(shop->OnEntryAnimation(ePOPUP_STATE::Shop, 0.25f), "OnEntryAnimation");
        } else {
            SV::mPopUpState = ePOPUP_STATE::Shop;
        }
    }
    co_await engine::WaitForSeconds(0.25f);
    // Must run before the two buttons are hidden, because the slide in turns them on.
    SlideTopBarIn();
    // The shop is where those two buttons lead: they are not offered on top of it.
    SetTopBarButtonsVisible(false);
    FadeOut();
}

// The page's exit plays while the screen covers: the fade starts at 0.15 s, is opaque at 0.4 s,
// and clears again from 0.65 s.
engine::Routine MenuHandler::CloseShopPage() {
    SlideTopBarOut();
    if (engine::GameObject* page = obj_ShopPage.Get()) {
        if (auto* shop = page->GetComponent<ShopHandler>(); shop && shop->isActiveAndEnabled()) {
            shop->StopAllCoroutines();
            shop->StartCoroutine(shop->OnExitAnimation(), "OnExitAnimation");
        } else {
            page->SetActive(false);
        }
    }
    co_await engine::WaitForSeconds(0.15f);
    FadeIn();
    co_await engine::WaitForSeconds(0.5f);
    SlideTopBarIn();
    FadeOut();
    co_await engine::WaitForSeconds(0.2f);
    // Goes back to the screen the shop was opened from. mPrevState must therefore be stored before
    // the shop opens; it holds the enum's number, hence the cast.
    SV::mPopUpState = static_cast<ePOPUP_STATE>(mPrevState);
}

// ---- settings ----------------------------------------------------------------------------------------

engine::Routine MenuHandler::ShowSettingsPage() {
    SlideTopBarOut();
    co_await engine::WaitForSeconds(0.25f);
    // Same timing as the shop: covered at 0.5 s, page on at 0.65 s, clearing from 0.9 s.
    FadeIn();
    co_await engine::WaitForSeconds(0.4f);
    if (engine::GameObject* page = obj_SettingsPage.Get()) {
        page->SetActive(true);
        if (auto* settings = page->GetComponent<SettingsPageHandler>(); settings && settings->isActiveAndEnabled()) {
            settings->StopAllCoroutines();
            settings->StartCoroutine(settings->OnEntryAnimation(0.25f), "OnEntryAnimation");
        } else {
            SV::mPopUpState = ePOPUP_STATE::Settings;
        }
    } else {
        SV::mPopUpState = ePOPUP_STATE::Menu;  // nothing to open: the menu stays usable
    }
    co_await engine::WaitForSeconds(0.25f);
    SlideTopBarIn();
    FadeOut();
}

// A missing page and one without a working handler share the fallback branch, which restores the
// Menu state at once. Otherwise the state is left to the exit routine.
engine::Routine MenuHandler::CloseSettingsPage() {
    SlideTopBarOut();
    engine::GameObject* page = obj_SettingsPage.Get();
    auto* settings = page ? page->GetComponent<SettingsPageHandler>() : nullptr;
    if (settings && settings->isActiveAndEnabled()) {
        settings->StopAllCoroutines();
        settings->StartCoroutine(settings->OnExitAnimation(), "OnExitAnimation");
    } else {
        if (page) page->SetActive(false);
        SV::mPopUpState = ePOPUP_STATE::Menu;
    }
    co_await engine::WaitForSeconds(0.15f);
    FadeIn();
    co_await engine::WaitForSeconds(0.5f);
    SlideTopBarIn();
    FadeOut();
}

// ---- pop-ups -----------------------------------------------------------------------------------------

engine::Routine MenuHandler::ShowPopUp(engine::Handle<engine::GameObject> popUp, ePOPUP_STATE state, float delay) {
    co_await engine::WaitForSeconds(delay);
    SlideTopBarOut();
    co_await engine::WaitForSeconds(0.1f);
    engine::GameObject* go = popUp.Get();
    if (!go) {
        // A pop-up missing from the scene: the page under it stays usable.
        engine::LogWarning("menu: no pop-up object for state {}", ToString(state));
        // The bar was already sent out above, so it has to be brought back before giving up.
        SlideTopBarIn();
        // Left at None, the state would give the buttons no screen to act for. Each pop-up falls
        // back to the screen it opens from; a lives pop-up asked for on the gun page, for example,
        // returns to the state kept in mPrevState_Energy. A state other than None is left as it
        // is.
        if (SV::mPopUpState == ePOPUP_STATE::None) {
            if (state == ePOPUP_STATE::FreeCash) SV::mPopUpState = ePOPUP_STATE::GunSelection;
            else if (state == ePOPUP_STATE::HealthPurchase || state == ePOPUP_STATE::Missions)
                SV::mPopUpState = static_cast<ePOPUP_STATE>(mPrevState_Energy);
            else SV::mPopUpState = ePOPUP_STATE::Menu;
        }
        co_return;
    }
    go->SetActive(true);
    // Run on every opening, so buttons used since the last time are gone before the pop-up
    // animates in.
    if (popUp == obj_FreeCash.Get()) SocialButtonCheck();
    if (popUp == obj_HealthPurchasePopUp.Get())
        if (HealthPurchaseController* lives = HealthPurchaseController::Instance.Get())
            lives->OnOpeningEnergyPurchasePopUp();
    // The animation sets the state when its entry ends; a pop-up without one counts as open at
    // once.
    if (IPopUpAnimation* anim = IPopUpAnimation::On(*go)) {
        anim->PlayEntry(state, 0.0f);
    } else {
        SV::mPopUpState = state;
    }
}

// The waits are fixed and do not ask whether the exit has finished: the bar starts back at 0.4 s
// and the state changes at 0.6 s, also when the pop-up is missing.
engine::Routine MenuHandler::ClosePopUp(engine::Handle<engine::GameObject> popUp, ePOPUP_STATE after) {
    if (engine::GameObject* go = popUp.Get()) {
        if (IPopUpAnimation* anim = IPopUpAnimation::On(*go); anim && go->activeInHierarchy()) {
            anim->PlayExit();
        } else {
            go->SetActive(false);
        }
    }
    co_await engine::WaitForSeconds(0.4f);
    SlideTopBarIn();
    co_await engine::WaitForSeconds(0.2f);
    SV::mPopUpState = after;
}
