// What the menu tests share: a fresh world, store and clock, and a small menu scene built in
// code with the real controller, animations, shop and settings page; stand-ins for the two
// selection pages (which live in another library) and for the ad manager.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Ui.h"
#include "menu/MenuHandler.h"
#include "menu/MenuPageAnimationHandler.h"
#include "meta/MenuSeams.h"
#include "menu/PopUpAnimation.h"
#include "menu/SettingsPageHandler.h"
#include "menu/ShopHandler.h"
#include "meta/HealthPurchaseController.h"
#include "mission/InLevelAds.h"

namespace menutest {

// A selection page as the controller drives it by name: the entry waits its delay and sets the
// page's state, the exit deactivates the page.
class PageProbe : public engine::Component {
    HC_COMPONENT(PageProbe, engine::Component)
public:
    std::int32_t restState = 0;
    int entries = 0;
    int exits = 0;
    float lastDelay = -1.0f;
    engine::Routine OnEntryAnimation(float delay);
    engine::Routine OnExitAnimation(float delay);
};

// The ad manager as far as the menu uses it: records what was asked.
class FakeAds : public engine::Component, public IRewardedAds, public IStoreLinks, public InLevelAds {
    HC_COMPONENT(FakeAds, engine::Component)
public:
    std::vector<int> videoKeys;
    std::vector<std::string> videoTypes;
    int moreGames = 0, interstitials = 0, bannersShown = 0, bannersHidden = 0;
    void Awake() override;
    void OnDestroy() override;
    void ShowRewardedVideo(int rewardKey, std::string_view adType) override;
    void ShowMoreGames() override { ++moreGames; }
    void ShowInterstitial() override { ++interstitials; }
    void ShowRewardedVideAdGeneric(int) override {}
    void SetAdType(std::string_view) override {}
    void ShowRewarded() override {}
    void ShowBanner() override { ++bannersShown; }
    void HideBannerAd() override { ++bannersHidden; }
};

// The scene's pieces, for the tests to look at.
struct MenuScene {
    MenuHandler* menu = nullptr;
    HealthPurchaseController* lives = nullptr;
    FakeAds* ads = nullptr;
    engine::GameObject *topBar = nullptr, *shopButton = nullptr, *lifeButton = nullptr;
    engine::GameObject *menuPage = nullptr, *levelPage = nullptr, *gunPage = nullptr, *shopPage = nullptr,
                       *settingsPage = nullptr;
    MenuPageAnimationHandler* menuAnim = nullptr;
    PageProbe *levelProbe = nullptr, *gunProbe = nullptr;
    ShopHandler* shop = nullptr;
    engine::GameObject *welcome = nullptr, *daily = nullptr, *missions = nullptr, *livesPopUp = nullptr,
                       *freeCash = nullptr;
    engine::GameObject *twitter = nullptr, *fb = nullptr, *youtube = nullptr, *insta = nullptr, *insta2 = nullptr;
    engine::GameObject* reduceIndicator = nullptr;
    engine::ui::Text *playHealth = nullptr, *theme2 = nullptr, *theme3 = nullptr, *progress = nullptr,
                     *soundLabel = nullptr;
    engine::ui::Image* overlay = nullptr;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A returning player by default: the welcome gift was taken and no daily bonus is due.
    // `withAds` adds the ad manager stand-in. The scene goes live at once; no frame has run.
    MenuScene& Build(bool returningPlayer = true, bool withAds = true);
    // Ends the scene (as a scene change would) and builds it again.
    MenuScene& Rebuild(bool returningPlayer = true, bool withAds = true);

    // Frames of 10 ms for `seconds`.
    static void Run(float seconds);
    static engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr);
    // A pop-up with the real animation: a dimming background, a panel laid out at its hidden
    // y = -800, two emblem halves and a growing bar.
    static engine::GameObject& PopUp(const std::string& name);
    // The controller's state as the test reads it.
    static ePOPUP_STATE State();

    MenuScene s_;
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
};

}  // namespace menutest
