// The main menu's one controller: every menu button comes through OnButtonClick, which acts by
// the screen state; it opens and closes the pages and pop-ups, slides the top bar, fades the
// overlay, and starts a mission through the loading scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/MenuSeams.h"
#include "state/StaticVariables.h"

class MenuHandler : public engine::Component, public IMenuController {
    HC_COMPONENT(MenuHandler, engine::Component)
public:
    // Set when the component wakes, and when it is enabled if empty; never cleared, so callers
    // test it (a handle reads empty once the menu scene is gone).
    static inline engine::Handle<MenuHandler> Instance;

    // ---- designer values (scene references unless a type is given) --------------------------
    engine::Handle<engine::GameObject> obj_MenuPage;            // carries MenuPageAnimationHandler
    engine::Handle<engine::GameObject> obj_TopBar;              // carries TopBarScript
    engine::Handle<engine::GameObject> obj_LevelSelectionPage;  // carries LevelSelectionAnimationHandler
    engine::Handle<engine::GameObject> obj_GunSelectionPage;    // carries GunSelectionHandler
    engine::Handle<engine::GameObject> obj_ShopPage;            // carries ShopHandler
    engine::Handle<engine::GameObject> obj_SettingsPage;        // carries SettingsPageHandler
    // The pop-ups, each with a PopUpAnimation.
    engine::Handle<engine::GameObject> obj_FirstTimePopUp;
    engine::Handle<engine::GameObject> obj_DailyBonusPopUp;
    engine::Handle<engine::GameObject> obj_MissionsPopUp;
    engine::Handle<engine::GameObject> obj_HealthPurchasePopUp;
    engine::Handle<engine::GameObject> obj_FreeCash;
    engine::Handle<engine::GameObject> obj_LowHealthObj;           // bobs for ever
    engine::Handle<engine::GameObject> obj_HealthReduceIndicator;  // lives-cost label, with a CanvasGroup
    engine::Handle<engine::ui::Text> txt_PlayButtonHealth;
    engine::Handle<engine::ui::Text> txt_Theme2StarCount;
    engine::Handle<engine::ui::Text> txt_Theme3StarCount;
    // On the gun page: "not ready to play yet", shown for a while when Play is pressed on a
    // mission the table gives no layout (a CanvasGroup fades it out).
    engine::Handle<engine::GameObject> obj_NotReadyNotice;
    // Screen states (ePOPUP_STATE numbers) to go back to when the shop, and when the lives
    // pop-up or the achievements list, closes.
    std::int32_t mPrevState = static_cast<std::int32_t>(ePOPUP_STATE::Menu);
    std::int32_t mPrevState_Energy = static_cast<std::int32_t>(ePOPUP_STATE::Menu);
    // The free-coins pop-up's social buttons (two Instagram buttons share one key).
    engine::Handle<engine::GameObject> btn_Twitter;
    engine::Handle<engine::GameObject> btn_fb;
    engine::Handle<engine::GameObject> btn_Youtube;
    engine::Handle<engine::GameObject> btn_Insta;
    engine::Handle<engine::GameObject> btn_insta;
    engine::Handle<engine::ui::Image> _img;  // the full-screen fade overlay
    float alphaVal = 1.0f;                   // [Limit: 0..1] the overlay's alpha; the scene starts covered
    float fTopBarPosY = 0.0f;                // [Units: reference units] the bar's hidden local y, taken on wake
    // The top bar's shop and lives buttons: shown and hidden with their parent's touch area.
    engine::Handle<engine::GameObject> _ShopButton;
    engine::Handle<engine::GameObject> _LifePurchaseBtn;
    engine::Handle<engine::ui::Image> _soundBtn;
    std::string _SoundOn;   // picture of the sound button when on (content path)
    std::string _soundOff;  // and when off
    engine::Handle<engine::ui::Text> _SoundSte;
    // The promoted app's id in the store and the store's host; the page is opened over https.
    std::string _PromotedAppId = "com.voskgames.hardcover.strike";
    std::string _StoreHost = "play.google.com";

    // ---- the feel of the menu [Units: s, reference units] -------------------------------------
    static constexpr float kTopBarDrop = 52.0f;
    static constexpr float kTopBarTime = 0.5f;
    static constexpr float kFadeTime = 0.25f;
    static constexpr float kLeaveDelay = 0.25f;        // "Play" on the menu: fade in after this
    static constexpr float kMenuInterstitialDelay = 0.5f;
    static constexpr float kWelcomeDelay = 1.5f;
    static constexpr float kDailyBonusDelay = 0.5f;
    static constexpr float kBackToMenuDelay = 0.65f;   // Back from mission selection
    static constexpr float kNotReadyShowTime = 2.5f;   // the not-ready notice stands, then
    static constexpr float kNotReadyFadeTime = 0.3f;   // fades
    static constexpr int kWelcomeCoins = 1000;
    static constexpr int kVideoCoins = 500;
    static constexpr int kVideoRewardKey = 0;          // menu and shop "Video": 500 coins
    static constexpr int kCoinVideoRewardKey = 1;      // shop and free-coins "WatchVideo"
    static constexpr std::string_view str_FirstTimeData = "FIRST_TIME_DATA";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // ---- IMenuController and the operations callable by name ---------------------------------
    // The single button entry point; what a name does depends on the screen state.
    void OnButtonClick(std::string name) override;
    void UpdateTopBarScript() override;
    void SlideTopBarIn();
    void SlideTopBarOut();
    // Reward key 0: 500 coins.
    void GiveFiveHunderd();
    // Reward key 1 is paid by the ad manager itself; this only shows the new total.
    void GiveThousand();
    // Tween callback: the lives-cost label's group alpha.
    void HealthReduceIndicatorAlpha(float value);
    // The maker's developer page in the store (through the ad manager).
    void OnMoreGames();
    // The promoted app's store page.
    void OnPromotedApp();
    // The overlay to opaque / to clear over kFadeTime (delayed calls use these by name).
    void FadeIn();
    void FadeOut();
    // The interstitial, when an ad manager is installed (a delayed call after "Play").
    void ShowInterstitialAd();

    // ---- page and pop-up routines (started on this component) --------------------------------
    engine::Routine ShowMenuPage(float delay);
    void CloseMenuPage();
    engine::Routine ShowLevelSelection();
    engine::Routine CloseLevelSelection();
    engine::Routine ShowGunSelection();
    engine::Routine CloseGunSelection();
    engine::Routine ShowShopPage();
    engine::Routine CloseShopPage();
    engine::Routine ShowSettingsPage();
    engine::Routine CloseSettingsPage();
    // `state` is the pop-up's own state, set by its animation as it ends.
    engine::Routine ShowPopUp(engine::Handle<engine::GameObject> popUp, ePOPUP_STATE state, float delay);
    // `after` is the state set once the pop-up has gone.
    engine::Routine ClosePopUp(engine::Handle<engine::GameObject> popUp, ePOPUP_STATE after);
    // "Play" on the gun selection page: takes the lives, then hands over to the loading scene.
    // A mission that cannot be played yet (MissionTable::IsPlayable) takes nothing and loads
    // nothing: the notice shows and the page stays.
    void StartMission();
    engine::Routine LoadMission(int livesBefore);
    engine::Routine ShowNotReadyNotice();

    // Hides each social button whose key says it was used; never shows one again.
    void SocialButtonCheck();
    void RefreshSoundButton();
    void WriteThemeTexts();
    void WritePlayButtonHealth();

    // ---- the rules, on their own for the tests ------------------------------------------------
    // The lives label of the Play button: what the start of mission `level` costs when
    // `unlocked` is the highest open mission.
    static std::string PlayButtonLivesLabel(int level, int unlocked);
    // "* Get N more Stars To Unlock ... Theme." for theme 2 or 3; N is not clamped.
    static std::string ThemeStarText(int theme, int totalStars);

private:
    // Store the state to return to, go to None, start the show routine.
    void OpenShopFromHere();
    void OpenLivesFromHere();
    void OpenMissionsFromHere();
    void ShowRewardedVideo(int rewardKey);
    void StartFade(float to);
    void SetTopBarButtonsVisible(bool visible);
    // The page's own entry / exit routine by name; false when the page has no such routine.
    static bool StartPageEntry(engine::GameObject& page, float delay);
    static void StartPageExit(engine::GameObject& page);

    engine::TweenId fadeTween_ = 0;
    engine::TweenId topBarTween_ = 0;
};
