// The menu's buttons, by screen state. Every transition first sets None, so a tap while a page
// or pop-up moves reaches nothing; the routine or animation that finishes last sets the state
// the player lands in.
#include "menu/MenuHandler.h"

#include <algorithm>
#include <utility>

#include "audio/SoundsHandler.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Url.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/Tween.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "state/MissionTable.h"
#include "menu/SoundSwitch.h"
#include "meta/HealthPurchaseController.h"
#include "mission/InLevelAds.h"
#include "meta/TopBarScript.h"

using SV = StaticVariables;

HC_DEFINE_COMPONENT(MenuHandler) {
    using H = MenuHandler;
    t.field("obj_MenuPage", &H::obj_MenuPage);
    t.field("obj_TopBar", &H::obj_TopBar);
    t.field("obj_LevelSelectionPage", &H::obj_LevelSelectionPage);
    t.field("obj_GunSelectionPage", &H::obj_GunSelectionPage);
    t.field("obj_ShopPage", &H::obj_ShopPage);
    t.field("obj_SettingsPage", &H::obj_SettingsPage);
    t.field("obj_FirstTimePopUp", &H::obj_FirstTimePopUp);
    t.field("obj_DailyBonusPopUp", &H::obj_DailyBonusPopUp);
    t.field("obj_MissionsPopUp", &H::obj_MissionsPopUp);
    t.field("obj_HealthPurchasePopUp", &H::obj_HealthPurchasePopUp);
    t.field("obj_FreeCash", &H::obj_FreeCash);
    t.field("obj_LowHealthObj", &H::obj_LowHealthObj);
    t.field("obj_HealthReduceIndicator", &H::obj_HealthReduceIndicator);
    t.field("txt_PlayButtonHealth", &H::txt_PlayButtonHealth);
    t.field("txt_Theme2StarCount", &H::txt_Theme2StarCount);
    t.field("txt_Theme3StarCount", &H::txt_Theme3StarCount);
    t.field("obj_NotReadyNotice", &H::obj_NotReadyNotice);
    t.field("mPrevState", &H::mPrevState);
    t.field("mPrevState_Energy", &H::mPrevState_Energy);
    t.field("btn_Twitter", &H::btn_Twitter);
    t.field("btn_fb", &H::btn_fb);
    t.field("btn_Youtube", &H::btn_Youtube);
    t.field("btn_Insta", &H::btn_Insta);
    t.field("btn_insta", &H::btn_insta);
    t.field("_img", &H::_img);
    t.field("alphaVal", &H::alphaVal);
    t.field("fTopBarPosY", &H::fTopBarPosY);
    t.field("_ShopButton", &H::_ShopButton);
    t.field("_LifePurchaseBtn", &H::_LifePurchaseBtn);
    t.field("_soundBtn", &H::_soundBtn);
    t.field("_SoundOn", &H::_SoundOn);
    t.field("_soundOff", &H::_soundOff);
    t.field("_SoundSte", &H::_SoundSte);
    t.field("_PromotedAppId", &H::_PromotedAppId);
    t.field("_StoreHost", &H::_StoreHost);
    t.op("OnButtonClick", &H::OnButtonClick);
    t.op("SlideTopBarIn", &H::SlideTopBarIn);
    t.op("SlideTopBarOut", &H::SlideTopBarOut);
    t.op("UpdateTopBarScript", &H::UpdateTopBarScript);
    t.op("GiveFiveHunderd", &H::GiveFiveHunderd);
    t.op("GiveThousand", &H::GiveThousand);
    t.op("HealthReduceIndicatorAlpha", &H::HealthReduceIndicatorAlpha);
    t.op("OnMoreGames", &H::OnMoreGames);
    t.op("OnPromotedApp", &H::OnPromotedApp);
    t.op("FadeIn", &H::FadeIn);
    t.op("FadeOut", &H::FadeOut);
    t.op("ShowInterstitialAd", &H::ShowInterstitialAd);
    t.op("ShowMenuPage", &H::ShowMenuPage);
}

namespace {

void SetText(const engine::Handle<engine::ui::Text>& handle, std::string value) {
    if (engine::ui::Text* t = handle.Get()) t->text = std::move(value);
}

// The registered controller wins; the one on `holder` is a fallback for when none is registered.
// The result can still be null, so callers test it before use.
HealthPurchaseController* LivesController(const engine::GameObject& holder) {
    if (HealthPurchaseController* c = HealthPurchaseController::Instance.Get()) return c;
    return holder.GetComponent<HealthPurchaseController>();
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------------------

void MenuHandler::Awake() {
    // Waking takes both places unconditionally, so the menu that woke last is the one others
    // reach. OnEnable is milder and fills a place only if it is empty.
    Instance = this;
    IMenuController::Register(this);
    if (engine::GameObject* bar = obj_TopBar.Get()) fTopBarPosY = bar->transform().localPosition().y;
    if (engine::GameObject* low = obj_LowHealthObj.Get())
        engine::Tween::PunchPosition(*low, engine::Vec3(0.0f, 0.1f, 0.0f),
                                     {.time = 1.0f, .ease = engine::Ease::Linear, .loop = engine::LoopType::Loop});
    SoundsHandler::ApplySoundSwitch();
}

// Lets a menu that is switched on again take back a vacant place without pushing out another menu
// that holds it.
void MenuHandler::OnEnable() {
    if (!Instance.Get()) Instance = this;
    if (!IMenuController::Instance()) IMenuController::Register(this);
}

void MenuHandler::OnDestroy() { IMenuController::Unregister(this); }

void MenuHandler::Start() {
    if (InLevelAds* ads = InLevelAds::Get()) ads->HideBannerAd();
    RefreshSoundButton();
    // Whatever screen the last scene ended on, the menu opens as a transition.
    SV::mPopUpState = ePOPUP_STATE::None;
    // The gun page wins if both requests are set. Either request closes the main page before the
    // other page's routine starts; with neither, the main page opens with no delay.
    if (SV::IsLoadGunSelection) {
        CloseMenuPage();
        StartCoroutine(ShowGunSelection(), "ShowGunSelection");
    } else if (SV::IsLoadLevelSelection) {
        CloseMenuPage();
        StartCoroutine(ShowLevelSelection(), "ShowLevelSelection");
    } else {
        StartCoroutine(ShowMenuPage(0.0f), "ShowMenuPage");
    }
    // Both requests are good for one opening. They are cleared whichever branch ran, so the next
    // load of the menu opens on the main page unless one is set again.
    SV::IsLoadGunSelection = false;
    SV::IsLoadLevelSelection = false;
    SocialButtonCheck();
}

// ---- buttons --------------------------------------------------------------------------------

void MenuHandler::OnButtonClick(std::string name) {
    // Played before the state is looked at, so a press that the switch below ignores still clicks.
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
    const ePOPUP_STATE state = SV::mPopUpState;

    // The buttons every resting page offers over the top bar.
    auto common = [&]() {
        if (name == "Shop") {
            // mPopUpState still holds the page's own state at this point. The Open functions save
            // it as the place to come back to, so a caller must not set None before calling
            // common().
            OpenShopFromHere();
        } else if (name == "Health") {
            OpenLivesFromHere();
        } else if (name == "Mission") {
            OpenMissionsFromHere();
        } else if (name == "Video") {
            ShowRewardedVideo(kVideoRewardKey);
        } else if (name == "MoreGames") {
            OnMoreGames();
        } else {
            return false;
        }
        return true;
    };

    switch (state) {
        case ePOPUP_STATE::Menu:
            if (name == "Play") {
                // The level page starts at once, while the fade and the interstitial are delayed
                // calls that run on their own. The ad call is queued only if an ad manager exists.
                SV::mPopUpState = ePOPUP_STATE::None;
                CloseMenuPage();
                Invoke("FadeIn", kLeaveDelay);
                StartCoroutine(ShowLevelSelection(), "ShowLevelSelection");
                if (InLevelAds::Get()) Invoke("ShowInterstitialAd", kMenuInterstitialDelay);
            } else if (name == "Settings") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(ShowSettingsPage(), "ShowSettingsPage");
            } else {
                common();
            }
            break;
        // The shop does not use common(): a "Shop" press handled here would save Shop itself as
        // the state to return to, and the page that opened it would be lost.
        case ePOPUP_STATE::Shop:
            if (name == "Back") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(CloseShopPage(), "CloseShopPage");
            } else if (name == "Video") {
                ShowRewardedVideo(kVideoRewardKey);
            }
            break;
        case ePOPUP_STATE::Settings:
            if (name == "Back") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(CloseSettingsPage(), "CloseSettingsPage");
            } else if (name == "Sound") {
                SoundSwitch::Toggle();
                RefreshSoundButton();
            } else {
                common();
            }
            break;
        case ePOPUP_STATE::LevelSelection:
            if (name == "Back") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(CloseLevelSelection(), "CloseLevelSelection");
                // Both routines run side by side; the delay gives the closing page a head start
                // before the main page comes in.
                StartCoroutine(ShowMenuPage(kBackToMenuDelay), "ShowMenuPage");
            } else if (name == "GunSelect") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(ShowGunSelection(), "ShowGunSelection");
                StartCoroutine(CloseLevelSelection(), "CloseLevelSelection");
            } else {
                common();
            }
            break;
        case ePOPUP_STATE::GunSelection:
            if (name == "Back") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(CloseGunSelection(), "CloseGunSelection");
                StartCoroutine(ShowLevelSelection(), "ShowLevelSelection");
            } else if (name == "Play") {
                // None is not set here, unlike for the other moves: StartMission can refuse, and
                // the player must then still be able to use this page.
                StartMission();
            } else if (name == "FreeCash") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(ShowPopUp(obj_FreeCash, ePOPUP_STATE::FreeCash, 0.0f), "ShowPopUp");
            } else {
                common();
            }
            break;
        case ePOPUP_STATE::FirstTimePopUp:
            if (name == "Close") {
                // The gift goes with the key, in one commit: a welcome that somehow shows again
                // pays nothing, and a write that fails keeps neither, so the gift is still owed.
                if (!engine::Prefs::HasKey(str_FirstTimeData))
                    engine::Prefs::Transact(
                        [] { return engine::Prefs::SetInt(str_FirstTimeData, 1) && SV::AddCoins(kWelcomeCoins); });
                // Runs whether or not the commit went through. The bar shows the coins as they
                // stand, and the pop-up closes either way.
                UpdateTopBarScript();
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(ClosePopUp(obj_FirstTimePopUp, ePOPUP_STATE::Menu), "ClosePopUp");
            }
            break;
        case ePOPUP_STATE::HealthPurchase:
            if (name == "Close") {
                SV::mPopUpState = ePOPUP_STATE::None;
                // Goes back to the page that opened the pop-up: opened from GunSelection, it
                // closes to GunSelection. A trip to the shop in between does not disturb this,
                // since the shop saves its return state in mPrevState.
                StartCoroutine(ClosePopUp(obj_HealthPurchasePopUp, static_cast<ePOPUP_STATE>(mPrevState_Energy)),
                               "ClosePopUp");
            } else if (name == "Shop") {
                // The lives pop-up stays open behind the shop, which comes back to it.
                OpenShopFromHere();
            }
            break;
        case ePOPUP_STATE::DailyBonus:
            // A claim ends here too: DailyBonusUIHandler::OnClaimClick calls OnCloseClick, which
            // sends "Close" to the menu whether or not anything was paid. With the state at None,
            // a second "Close" during the animation falls through to the default case.
            if (name == "Close") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(ClosePopUp(obj_DailyBonusPopUp, ePOPUP_STATE::Menu), "ClosePopUp");
            }
            break;
        case ePOPUP_STATE::FreeCash: {
            struct Social {
                std::string_view button;
                std::string_view key;
            };
            static constexpr Social kSocial[] = {{"Follow", SV::FreeCash_Follow},
                                                 {"Like", SV::FreeCash_Like},
                                                 {"InstaLike", SV::FreeCash_Insta},
                                                 {"Subscribe", SV::FreeCash_Subscribe}};
            if (name == "Close") {
                SV::mPopUpState = ePOPUP_STATE::None;
                // The landing state can be fixed because, among the pages handled here, only the
                // gun page opens this pop-up.
                StartCoroutine(ClosePopUp(obj_FreeCash, ePOPUP_STATE::GunSelection), "ClosePopUp");
            } else if (name == "WatchVideo") {
                ShowRewardedVideo(kCoinVideoRewardKey);
            } else {
                for (const Social& s : kSocial) {
                    if (name != s.button) continue;
                    // The key is stored first because SocialButtonCheck reads it back from the
                    // store to decide which buttons to hide.
                    engine::Prefs::SetInt(s.key, 1);
                    SocialButtonCheck();
                }
            }
            break;
        }
        case ePOPUP_STATE::Missions:
            if (name == "Close") {
                SV::mPopUpState = ePOPUP_STATE::None;
                StartCoroutine(ClosePopUp(obj_MissionsPopUp, static_cast<ePOPUP_STATE>(mPrevState_Energy)),
                               "ClosePopUp");
            }
            break;
        default:
            break;  // None and every other state: the press does nothing
    }
}

void MenuHandler::OpenShopFromHere() {
    // The state must be saved before it becomes None. The shop has its own slot because it can
    // open over the lives pop-up: from GunSelection, "Health" saves GunSelection in
    // mPrevState_Energy, then "Shop" saves HealthPurchase in mPrevState, and each close steps back
    // one level.
    mPrevState = static_cast<std::int32_t>(ePOPUP_STATE(SV::mPopUpState));
    SV::mPopUpState = ePOPUP_STATE::None;
    StartCoroutine(ShowShopPage(), "ShowShopPage");
}

void MenuHandler::OpenLivesFromHere() {
    mPrevState_Energy = static_cast<std::int32_t>(ePOPUP_STATE(SV::mPopUpState));
    SV::mPopUpState = ePOPUP_STATE::None;
    StartCoroutine(ShowPopUp(obj_HealthPurchasePopUp, ePOPUP_STATE::HealthPurchase, 0.0f), "ShowPopUp");
}

void MenuHandler::OpenMissionsFromHere() {
    // Shares its slot with the lives pop-up. That holds as long as neither pop-up offers the
    // other's button in OnButtonClick; if one did, the second opening would overwrite the page
    // that the first has to return to.
    mPrevState_Energy = static_cast<std::int32_t>(ePOPUP_STATE(SV::mPopUpState));
    SV::mPopUpState = ePOPUP_STATE::None;
    StartCoroutine(ShowPopUp(obj_MissionsPopUp, ePOPUP_STATE::Missions, 0.0f), "ShowPopUp");
}

void MenuHandler::ShowRewardedVideo(int rewardKey) {
    // The state is left alone, so the page stays usable while the request is made, and without an
    // ad service the press has no further effect.
    if (IRewardedAds* ads = IRewardedAds::Instance()) ads->ShowRewardedVideo(rewardKey, IRewardedAds::kVideoAd);
}

// ---- operations other screens call ------------------------------------------------------------

void MenuHandler::UpdateTopBarScript() {
    engine::GameObject* bar = obj_TopBar.Get();
    // Without a bar of its own under obj_TopBar, the menu falls back to the static refresh, so
    // callers need not know how the scene is set up.
    if (TopBarScript* top = bar ? bar->GetComponentInChildren<TopBarScript>(true) : nullptr) {
        top->UpdateText();
    } else {
        TopBarScript::RefreshAll();
    }
}

void MenuHandler::GiveFiveHunderd() {
    // Unlike GiveThousand, this one pays by itself. The amount is kVideoCoins, whatever the
    // method's name says.
    SV::AddCoins(kVideoCoins);
    UpdateTopBarScript();
}

void MenuHandler::GiveThousand() {
    // The ad manager has already paid key 1 when this is called: paying here would pay twice.
    UpdateTopBarScript();
}

void MenuHandler::HealthReduceIndicatorAlpha(float value) {
    engine::GameObject* label = obj_HealthReduceIndicator.Get();
    // The fade in StartMission calls this repeatedly, so a label that is gone or has no
    // CanvasGroup is passed over without a log line.
    if (auto* group = label ? label->GetComponent<engine::ui::CanvasGroup>() : nullptr) group->alpha = value;
}

void MenuHandler::OnMoreGames() {
    if (IStoreLinks* links = IStoreLinks::Instance()) links->ShowMoreGames();
}

void MenuHandler::OnPromotedApp() {
    // An empty id means there is no app to promote, and the press does nothing.
    if (_PromotedAppId.empty()) return;
    // Built from parts and always https; the browser service refuses anything malformed.
    const std::string url = engine::MakeWebUrl("https", _StoreHost, "/store/apps/details", {{"id", _PromotedAppId}});
    if (!engine::Platform::Browser().Open(url)) engine::LogWarning("promoted app page not opened: {}", url);
}

void MenuHandler::ShowInterstitialAd() {
    if (InLevelAds* ads = InLevelAds::Get()) ads->ShowInterstitial();
}

// ---- small shared pieces ----------------------------------------------------------------------

void MenuHandler::SocialButtonCheck() {
    struct Social {
        std::string_view key;
        // Two slots because one key, FreeCash_Insta, hides two buttons, whose fields differ only
        // in the case of one letter. An unused slot is null and is skipped below.
        engine::Handle<engine::GameObject>* buttons[2];
    };
    const Social social[] = {{SV::FreeCash_Follow, {&btn_Twitter, nullptr}},
                             {SV::FreeCash_Like, {&btn_fb, nullptr}},
                             {SV::FreeCash_Insta, {&btn_insta, &btn_Insta}},
                             {SV::FreeCash_Subscribe, {&btn_Youtube, nullptr}}};
    for (const Social& s : social) {
        // This only ever hides: a button whose key is not 1 keeps the active state it already has.
        if (engine::Prefs::GetInt(s.key) != 1) continue;
        for (auto* h : s.buttons)
            if (engine::GameObject* b = h ? h->Get() : nullptr) b->SetActive(false);
    }
}

void MenuHandler::RefreshSoundButton() { SoundSwitch::Refresh(_soundBtn.Get(), _SoundOn, _soundOff, _SoundSte.Get()); }

std::string MenuHandler::PlayButtonLivesLabel(int level, int unlocked) {
    // The figure is what the level costs to play, not how many lives the player holds.
    return std::to_string(HealthPurchaseController::GetLevelCost(level, unlocked));
}

std::string MenuHandler::ThemeStarText(int theme, int totalStars) {
    // In 64 bits: the count is not clamped (it goes negative once enough stars are in), and no
    // total may overflow it.
    const long long needed = theme == 3 ? SV::i_StarsToUnlockTheme3 : SV::i_StarsToUnlockTheme2;
    // If the theme needed 40 stars, a total of 25 would give "15" here. Any theme number other
    // than 3 uses the threshold and the wording of theme 2.
    const std::string missing = std::to_string(needed - totalStars);
    if (theme == 3) return "* Get " + missing + " more Stars To Unlock Dock Area Theme.";
    return "* Get " + missing + " more Stars To Unlock Arab City Theme.";
}

void MenuHandler::WriteThemeTexts() {
    const int stars = SV::GetTotalStars();
    SetText(txt_Theme2StarCount, ThemeStarText(2, stars));
    SetText(txt_Theme3StarCount, ThemeStarText(3, stars));
}

void MenuHandler::WritePlayButtonHealth() {
    SetText(txt_PlayButtonHealth, PlayButtonLivesLabel(SV::iSelectedLevel(), SV::iUnlockedLevel()));
}

// ---- starting a mission -----------------------------------------------------------------------

void MenuHandler::StartMission() {
    // Both refusals, a mission without a layout and too few lives, come before the state changes,
    // so the gun page keeps working after them. Only once both are passed is None set, which
    // blocks further taps while the label animates and LoadMission runs.
    const int mission = SV::iSelectedLevel();
    if (!MissionTable::IsPlayable(mission)) {
        // Its layout is not made yet: loading its scene would leave the player nothing to play.
        engine::LogLine("mission {} cannot be played yet: the mission table names no layout for it",
                        mission);
        // A second tap starts the notice afresh. Left running, the earlier routine would fade and
        // hide the notice on its own older timing.
        StopCoroutine("ShowNotReadyNotice");
        StartCoroutine(ShowNotReadyNotice(), "ShowNotReadyNotice");
        return;
    }
    // Read before the controller takes its lives. It serves twice: to work out what the start
    // cost, and in LoadMission to give the lives back if the scene does not load.
    const int livesBefore = SV::iHealth();
    if (HealthPurchaseController* lives = LivesController(gameObject())) {
        if (!lives->onPlayFromCharacterSelection()) {
            // The state is still GunSelection, so this goes through common() to OpenLivesFromHere,
            // which saves the gun page as the place to return to.
            OnButtonClick("Health");  // too few lives: the lives pop-up instead, over this page
            return;
        }
    }
    // With 5 lives before and 3 after, this stores 2. It is 0 when nothing was taken, and the max
    // keeps it at 0 if the count went up in the meantime.
    SV::iLivesTakenByStart = std::max(0, livesBefore - SV::iHealth());
    SV::mPopUpState = ePOPUP_STATE::None;
    if (engine::GameObject* label = obj_HealthReduceIndicator.Get()) {
        label->SetActive(true);
        // Alpha and height are reset before the animation because an earlier start that failed to
        // load leaves the label faded out at y = -60. From y = 0 it then drops 60 units in one
        // second while it fades.
        HealthReduceIndicatorAlpha(1.0f);
        engine::Vec3 p = label->transform().localPosition();
        p.y = 0.0f;
        label->transform().setLocalPosition(p);
        p.y = -60.0f;
        engine::Tween::MoveTo(*label, p, {.time = 1.0f, .ease = engine::Ease::EaseOutSine, .isLocal = true});
        // The tween belongs to the label, not to this menu, so its callback may run after the menu
        // is gone. The handle then gives null and the step is skipped, where a captured `this`
        // would dangle.
        engine::Handle<MenuHandler> self(this);
        engine::Tween::ValueTo(*label, 1.0f, 0.0f, {.time = 1.0f, .ease = engine::Ease::Linear}, [self](float v) {
            if (MenuHandler* m = self.Get()) m->HealthReduceIndicatorAlpha(v);
        });
    }
    StartCoroutine(LoadMission(livesBefore), "LoadMission");
}

engine::Routine MenuHandler::ShowNotReadyNotice() {
    engine::GameObject* notice = obj_NotReadyNotice.Get();
    if (!notice) co_return;
    // Stopping the old routine does not stop a fade it has already started. Without this, that
    // tween would go on pulling the alpha down after it is set to 1 below.
    engine::Tween::Stop(*notice);
    notice->SetActive(true);
    if (auto* group = notice->GetComponent<engine::ui::CanvasGroup>()) group->alpha = 1.0f;
    co_await engine::WaitForSeconds(kNotReadyShowTime);
    engine::Tween::FadeTo(*notice, 0.0f, {.time = kNotReadyFadeTime, .ease = engine::Ease::Linear});
    // FadeTo only starts the fade, so the routine waits out the same length of time; switching the
    // notice off at once would cut the fade short.
    co_await engine::WaitForSeconds(kNotReadyFadeTime);
    if (engine::GameObject* n = obj_NotReadyNotice.Get()) n->SetActive(false);
}

engine::Routine MenuHandler::LoadMission(int livesBefore) {
    co_await engine::WaitForSeconds(0.2f);
    FadeIn();
    // The scene loaded below is the loading scene, not the mission. The mission's scene name is
    // handed over through this static, so it has to be set before LoadScene.
    SV::sSceneToBeLoaded = std::string(SV::GetLevelSceneName(SV::iSelectedLevel()));
    // Gives the fade time to cover the page: with the first wait, the load comes 0.95 seconds
    // after the start, close to the end of the label's one-second animation.
    co_await engine::WaitForSeconds(0.75f);
    const engine::LoadResult loaded = engine::SceneManager::LoadScene(SV::str_LoadingSceneName);
    if (!loaded.ok()) {
        // The game cannot leave: give back what the start took and hand the page back.
        engine::LogError("starting mission {}: {}", SV::iSelectedLevel(), loaded.FullText());
        // Only ever raises the count: 5 before and 3 now goes back to 5, while a count that has
        // meanwhile reached 5 or more is left as it is.
        if (SV::iHealth() < livesBefore) SV::iHealth(livesBefore);
        if (HealthPurchaseController* lives = LivesController(gameObject())) lives->UpdateText();
        FadeOut();
        // StartMission set None, so without this the gun page would be visible again but none of
        // its buttons would respond.
        SV::mPopUpState = ePOPUP_STATE::GunSelection;
        co_return;
    }
    // Reached only after a successful load, so a start that fails shows no ad.
    if (InLevelAds* ads = InLevelAds::Get()) {
        ads->ShowInterstitial();
        ads->ShowBanner();
    }
}
