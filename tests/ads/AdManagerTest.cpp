// The ad manager against the scripted service: what it requests and shows, the reward table
// (paid only for a video watched to its end, once), the stored reward key across a restart,
// the gun-unlock video, interstitials and the store links.
#include <algorithm>

#include "AdsTestSupport.h"
#include "ads/ShowRewardedAdButton.h"
#include "engine/runtime/EventLog.h"
#include "engine/platform/Browser.h"
#include "engine/scene/SceneLoader.h"
#include "meta/HealthPurchaseController.h"
#include "mission/InGameUIManager.h"

namespace adstest {
namespace {

using SV = StaticVariables;

// Stands in for the gun page: counts the unlock videos it is told about.
class GunSelectionHandler : public engine::Component {
    // The type lives in this test's unnamed namespace, so code outside can reach it only through
    // the names registered below.
    HC_COMPONENT(GunSelectionHandler, engine::Component)
public:
    int videos = 0;
    void OnWatchVideoSuccess() { ++videos; }
};
HC_DEFINE_COMPONENT(GunSelectionHandler) {
    t.op("OnWatchVideoSuccess", &GunSelectionHandler::OnWatchVideoSuccess);
}

// Puts the scripted ad service in place of the house provider, so a load finishes, a video closes
// or a reward arrives only when a test says so. Tests drive it in steps: finish a load, ask for a
// video, end it, then run frames so the manager sees the result.
class AdManagerTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The base set-up installs the platform, so the swap comes after it. It must also come
        // before a manager is made, because a manager sends its first requests as it wakes.
        rec = &UseRecording();
    }
    // Finishes the pending load of the manager's rewarded video and delivers it.
    void LoadRewarded(AdManager& m) {
        // Finishing the load only scripts the outcome; the frame that follows lets the manager
        // hear of it. Without that frame a show would still find nothing ready.
        rec->FinishLoad(m._admobRewardedView);
        Frames(1);
    }
    // Shows a video for `key` and returns the id shown (0: nothing was shown).
    engine::AdId Ask(AdManager& m, int key) {
        // The id is read before the call because a successful show puts the next request's id in
        // the same field. Reading it afterwards would look up the replacement, which was never
        // shown.
        const engine::AdId ready = m._admobRewardedView;
        m.ShowRewardedVideo(key, AdManager::kVideoAd);
        return rec->IsShown(ready) ? ready : 0;
    }
    // Matches only at the start of a recorded call, so "Create" counts each kind of advertisement
    // while "CreateInterstitial" counts one kind.
    int Count(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(rec->calls().begin(), rec->calls().end(),
                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // Not owned: the platform holds the service, and the pointer is good until the base tear-down
    // shuts the platform down.
    engine::RecordingAdService* rec = nullptr;
};

TEST_F(AdManagerTest, OnWakeOneOfEachIsRequestedAsATestRequestAndTheFirstManagerStays) {
    AdManager& m = MakeManager();
    const std::string r = std::to_string(m._admobRewardedView),
                      i = std::to_string(m._admobInterstitialView);
    // Stops the test here if fewer calls were made, since the range of five below would otherwise
    // run past the end of the list.
    ASSERT_GE(rec->calls().size(), 5u);
    // Order matters here: the service is initialised first, and each advertisement is created
    // before it is loaded. The ids come from the manager because the service hands them out.
    EXPECT_EQ(std::vector<std::string>(rec->calls().begin(), rec->calls().begin() + 5),
              (std::vector<std::string>{"Initialize", "CreateRewarded house-rewarded",
                                        "Load " + r + " [SIMULATOR,HC-TEST-DEVICE-0001]",
                                        "CreateInterstitial house-interstitial",
                                        "Load " + i + " [SIMULATOR,HC-TEST-DEVICE-0001]"}));
    EXPECT_EQ(AdManager::Instance(), &m);
    EXPECT_EQ(IRewardedAds::Instance(), &m);
    EXPECT_EQ(IStoreLinks::Instance(), &m);
    EXPECT_EQ(InLevelAds::Get(), &m);

    // A second scene's manager goes away without asking for anything.
    MakeManager("SecondManager");
    // The count of four is one rewarded video, one interstitial and two banners, so a single
    // request from the second manager would make it five.
    Frames(2);
    EXPECT_EQ(Count("Create"), 4)
        << "two advertisements and the two banners of the first manager only";
    EXPECT_EQ(engine::World::Get().ActiveScene().FindAny("SecondManager"), nullptr);
    EXPECT_EQ(AdManager::Instance(), &m);

    // Banners are plain requests; with test mode off, so are the others.
    engine::World::Get().Reset();
    // With the list emptied, the new manager's calls start at index 0: Initialize, CreateRewarded,
    // then the rewarded Load at index 2. The expected text has no device list after the id.
    rec->ClearCalls();
    auto& go = engine::World::Get().ActiveScene().CreateObject("Quiet");
    // An inactive object keeps the component from waking when it is added. This leaves room to
    // change the test mode before the first requests go out on activation.
    go.SetActive(false);
    AdManager* quiet = go.AddComponent<AdManager>();
    quiet->_testMode = false;
    go.SetActive(true);
    EXPECT_EQ(rec->calls().at(2), "Load " + std::to_string(quiet->_admobRewardedView));
}

TEST_F(AdManagerTest, EachRewardKeyPaysOnceAndOnlyForAVideoWatchedToTheEnd) {
    // One row per reward key: the coins and lives expected on top of the starting balance. No menu
    // or mission screen exists in this test, so key 0 is paid here without the menu's help.
    struct Case {
        int key;
        int coins;
        int lives;
    };
    // Key 1 pays what the shop's video offer promises.
    const Case cases[] = {{0, 500, 0}, {1, SV::_iWatchVideoCoin, 0}, {3, 500, 0}, {5, 0, 2}};
    AdManager& m = MakeManager();
    engine::World::Get()
        .ActiveScene()
        .CreateObject("Lives")
        .AddComponent<HealthPurchaseController>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Both balances start afresh for each row, so payments do not add up across rows: key 0
        // must end at 600 coins and 5 lives, key 5 at 100 coins and 7 lives.
        SV::iTotalCoins(100);
        SV::iHealth(5);
        LoadRewarded(m);
        const engine::AdId early = Ask(m, c.key);
        ASSERT_NE(early, 0u);
        rec->CloseEarly(early);
        Frames(2);
        EXPECT_EQ(SV::iTotalCoins(), 100) << "closed before the end";
        EXPECT_EQ(SV::iHealth(), 5);

        LoadRewarded(m);
        const engine::AdId watched = Ask(m, c.key);
        ASSERT_NE(watched, 0u);
        Frames(2);
        EXPECT_EQ(SV::iTotalCoins(), 100) << "nothing before the reward event";
        // The reward event is sent twice on purpose. For key 3 the balance must be 600; paying for
        // both events would give 1100.
        rec->WatchToEnd(watched);
        rec->WatchToEnd(watched);
        Frames(3);
        EXPECT_EQ(SV::iTotalCoins(), 100 + c.coins);
        EXPECT_EQ(SV::iHealth(), 5 + c.lives);
        EXPECT_TRUE(rec->IsReleased(watched)) << "a shown video is let go once it closes";
    }
    // The lives video is capped by the lives controller: 9 gives 10.
    SV::iHealth(9);
    LoadRewarded(m);
    const engine::AdId capped = Ask(m, HealthPurchaseController::kRefillVideoRewardKey);
    rec->WatchToEnd(capped);
    Frames(2);
    EXPECT_EQ(SV::iHealth(), 10);
}

TEST_F(AdManagerTest, TheMissionScreensArePaidThroughTheirOwnOperations) {
    AdManager& m = MakeManager();
    auto& scene = engine::World::Get().ActiveScene();
    engine::GameObject& hudObject = scene.CreateObject("HUD");
    InGameUIManager* hud = hudObject.AddComponent<InGameUIManager>();
    engine::GameObject& resume = scene.CreateObject("ResumeLevel");
    hud->obj_ResumeLevel = &resume;
    Frames(1);
    SV::iTotalCoins(0);

    LoadRewarded(m);
    rec->WatchToEnd(Ask(m, InLevelAds::kRewardKeyFiveHundred));
    Frames(2);
    EXPECT_EQ(SV::iTotalCoins(), 500);

    // The second-chance pop-up's "Save": the pop-up goes once the video was watched.
    LoadRewarded(m);
    const engine::AdId save = m._admobRewardedView;
    InLevelAds::RequestRewardedVideo(InLevelAds::kRewardKeySecondChance);
    EXPECT_EQ(AdManager::StoredRewardKey(), InLevelAds::kRewardKeySecondChance);
    EXPECT_TRUE(resume.activeSelf());
    rec->WatchToEnd(save);
    Frames(2);
    EXPECT_FALSE(resume.activeSelf());

    // A reward whose screen is gone: coins are still owed, a second chance is not.
    engine::Destroy(&hudObject);
    Frames(1);
    LoadRewarded(m);
    rec->WatchToEnd(Ask(m, InLevelAds::kRewardKeyFiveHundred));
    LoadRewarded(m);
    rec->WatchToEnd(Ask(m, InLevelAds::kRewardKeySecondChance));
    Frames(2);
    EXPECT_EQ(SV::iTotalCoins(), 1000);
    const hc_test::Lines warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("second-chance"), std::string::npos);
}

TEST_F(AdManagerTest,
       APressWithNoVideoReadyShowsNothingTwoPressesNeedTwoLoadsAndAFailedLoadIsAskedAgain) {
    AdManager& m = MakeManager();
    SV::iTotalCoins(0);
    EXPECT_EQ(Ask(m, 0), 0u) << "still loading";
    LoadRewarded(m);
    EXPECT_NE(Ask(m, 0), 0u);
    EXPECT_EQ(Ask(m, 0), 0u) << "the next one has not finished loading";
    EXPECT_EQ(Count("Show"), 1);
    LoadRewarded(m);
    EXPECT_NE(Ask(m, 0), 0u);
    EXPECT_EQ(Count("Show"), 2);

    // A failed load is asked again a while later, not only at the next start.
    engine::AdId failed = m._admobRewardedView;
    rec->FinishLoad(failed, false);
    Frames(2);
    EXPECT_EQ(Ask(m, 0), 0u);
    EXPECT_EQ(m._admobRewardedView, failed) << "not at once";
    Frames(static_cast<int>(AdManager::kReloadAfterFailure / 0.1f) + 2);  // 0.1 s a frame
    ASSERT_NE(m._admobRewardedView, failed) << "a fresh request";
    LoadRewarded(m);
    EXPECT_NE(Ask(m, 0), 0u);
    EXPECT_EQ(Count("Show"), 3);
    EXPECT_EQ(SV::iTotalCoins(), 0);
}

TEST_F(AdManagerTest, TheRewardKeyIsStoredBeforeTheShowAndOutlivesARestartTheAdTypeDoesNot) {
    AdManager* m = &MakeManager();
    LoadRewarded(*m);
    // Zero also stands for "never written". The manager has already made calls by now, so a
    // missing write fails the comparison below just as a late one does.
    size_t callsAtWrite = 0;
    engine::Prefs::SetWriteObserver(
        [&](std::string_view key, const std::optional<engine::PrefValue>&) {
            if (key == AdManager::str_RewardKey) callsAtWrite = rec->calls().size();
        });
    const size_t before = rec->calls().size();
    ASSERT_NE(Ask(*m, 5), 0u);
    // The observer refers to local variables of this test, so it is taken off as soon as the order
    // has been recorded.
    engine::Prefs::SetWriteObserver(nullptr);
    EXPECT_EQ(callsAtWrite, before) << "the key is in the store before the video is shown";

    // The game closes and starts again: the key is still there, the ad type is not, so the
    // stand-alone rewarded button pays nothing until a screen asks for a video again.
    engine::World::Get().Reset();
    EXPECT_EQ(AdManager::StoredRewardKey(), 5);
    m = &MakeManager();
    EXPECT_TRUE(m->adType.empty());
    auto& buttonObject = engine::World::Get().ActiveScene().CreateObject("FreeVideo");
    buttonObject.AddComponent<engine::ui::Button>();
    buttonObject.AddComponent<ShowRewardedAdButton>();
    SV::iTotalCoins(0);
    SV::iHealth(5);
    LoadRewarded(*m);
    engine::AdId shown = m->_admobRewardedView;
    ASSERT_TRUE(engine::ui::PressButton("FreeVideo"));
    rec->WatchToEnd(shown);
    Frames(2);
    // Stored key 5 would have given two lives, so an unchanged 5 shows that the empty ad type
    // blocks the payment.
    EXPECT_EQ(SV::iHealth(), 5);
    EXPECT_EQ(SV::iTotalCoins(), 0);

    // After a main-menu video the button pays 500 coins again, by the stored key.
    LoadRewarded(*m);
    // Asking sets the ad type again and stores key 0. This video pays 500 and the button's video
    // another 500, hence 1000 at the end.
    rec->WatchToEnd(Ask(*m, 0));
    LoadRewarded(*m);
    shown = m->_admobRewardedView;
    ASSERT_TRUE(engine::ui::PressButton("FreeVideo"));
    rec->WatchToEnd(shown);
    Frames(2);
    EXPECT_EQ(SV::iTotalCoins(), 1000);
}

TEST_F(AdManagerTest, AGunUnlockVideoCountsOnceAndLeavesTheAdTypeEmpty) {
    AdManager& m = MakeManager();
    auto* gunPage = engine::World::Get()
                        .ActiveScene()
                        .CreateObject("GunPage")
                        .AddComponent<GunSelectionHandler>();
    SV::iTotalCoins(0);
    LoadRewarded(m);
    const engine::AdId shown = m._admobRewardedView;
    // This path sets the type and shows the video directly, without passing a reward key. The type
    // alone sends the result to the gun page.
    m.SetAdType(AdManager::str_WatchVideoUpgrade);
    m.ShowRewarded();
    rec->WatchToEnd(shown);
    Frames(2);
    EXPECT_EQ(gunPage->videos, 1);
    EXPECT_TRUE(m.adType.empty());

    // The stand-alone rewarded button now pays nothing at all.
    LoadRewarded(m);
    const engine::AdId again = m._admobRewardedView;
    m.ShowRewarded();
    rec->WatchToEnd(again);
    Frames(2);
    EXPECT_EQ(gunPage->videos, 1);
    EXPECT_EQ(SV::iTotalCoins(), 0);
}

TEST_F(AdManagerTest, AnInterstitialIsShownOnlyWhenReadyThenReleasedAndReplaced) {
    ASSERT_TRUE(SV::iUnlockedLevel(2));  // past a new player's first minutes
    AdManager& m = MakeManager();
    const engine::AdId first = m._admobInterstitialView;
    m.ShowInterstitial();
    EXPECT_EQ(Count("Show"), 0);
    rec->FinishLoad(first);
    Frames(1);
    m.ShowInterstitial();
    EXPECT_TRUE(rec->IsReleased(first));
    EXPECT_NE(m._admobInterstitialView, first);
    EXPECT_EQ(Count("CreateInterstitial"), 2);
    m.ShowInterstitial();
    EXPECT_EQ(Count("Show"), 1) << "the replacement is still loading";
}

TEST_F(AdManagerTest, TheStoreLinksOpenHttpsStorePagesAndRefuseAnythingElse) {
    AdManager& m = MakeManager();
    auto& browser = dynamic_cast<engine::RecordingBrowser&>(engine::Platform::Browser());
    m.RateUS();
    m.ShowMoreGames();
    m.PackageName = "com.example&x=1";
    m.RateUS();
    EXPECT_EQ(browser.opened(),
              (std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.voskgames.hardcover",
                  "https://play.google.com/store/apps/dev?id=VoskGames",
                  "https://play.google.com/store/apps/details?id=com.example%26x%3D1"}));
    browser.Clear();
    // A store host setting that is not a plain host is never opened.
    for (const char* host : {"javascript:alert(1)", "user@evil.example", "", "bad host", "file:"}) {
        SCOPED_TRACE(host);
        m.StoreHost = host;
        m.RateUS();
        m.ShowMoreGames();
    }
    EXPECT_TRUE(browser.opened().empty());
    EXPECT_FALSE(TakeWarnings().empty());
}

}  // namespace
}  // namespace adstest

namespace adstest {
namespace {

// The menu controller as the main-menu video pays through it.
class MenuHandlerProbe : public engine::Component, public IMenuController {
    HC_COMPONENT(MenuHandlerProbe, engine::Component)
public:
    int fiveHundreds = 0;
    int topBarRefreshes = 0;
    // Registering on waking lets the manager find the menu through the interface; the payment
    // itself is reached by the operation name registered below.
    void Awake() override { IMenuController::Register(this); }
    void OnButtonClick(std::string) override {}
    void UpdateTopBarScript() override { ++topBarRefreshes; }
    void GiveFiveHunderd() {
        ++fiveHundreds;
        StaticVariables::iTotalCoins(StaticVariables::iTotalCoins() + 500);
    }
};
HC_DEFINE_COMPONENT(MenuHandlerProbe) {
    // The text is the key the operation is looked up by, so its spelling has to stay in step with
    // the caller's.
    t.op("GiveFiveHunderd", &MenuHandlerProbe::GiveFiveHunderd);
}

TEST_F(AdManagerTest, TheMenuVideoPaysThroughTheMenuAndTheDoubleRewardThroughTheCompletionPage) {
    AdManager& m = MakeManager();
    auto* menu = engine::World::Get()
                     .ActiveScene()
                     .CreateObject("MenuHandler")
                     .AddComponent<MenuHandlerProbe>();
    engine::GameObject& hudObject = engine::World::Get().ActiveScene().CreateObject("HUD");
    InGameUIManager* hud = hudObject.AddComponent<InGameUIManager>();
    Frames(1);
    SV::iTotalCoins(0);
    LoadRewarded(m);
    rec->WatchToEnd(Ask(m, 0));
    Frames(2);
    EXPECT_EQ(menu->fiveHundreds, 1);
    // The probe adds 500 by itself, so a second payment by the manager would show up as 1000.
    EXPECT_EQ(SV::iTotalCoins(), 500) << "the menu pays; the manager does not pay again";

    // Key 1 is paid by the manager and the menu's top bar is refreshed.
    LoadRewarded(m);
    rec->WatchToEnd(Ask(m, 1));
    Frames(2);
    // The 500 from the menu video plus 1000 for key 1. The single refresh shows that the key 0
    // video did not ask for one.
    EXPECT_EQ(SV::iTotalCoins(), 1500);
    EXPECT_EQ(menu->topBarRefreshes, 1);

    // Stands for the player having asked for the doubling; the paid flag is then set by the
    // reward, not by the request.
    hud->isDoubleRewardAsked = true;
    LoadRewarded(m);
    rec->WatchToEnd(Ask(m, InGameUIManager::kRewardKeyDoubleReward));
    Frames(2);
    EXPECT_TRUE(hud->isDoubleRewardPaid);
}

TEST_F(AdManagerTest, AManagerAndItsButtonsComeFromSceneData) {
    constexpr const char* kScene = R"({"format": 1, "objects": [
      {"name": "AdManager", "components": [
        {"type": "AdManager", "fields": {"_testMode": false, "PackageName": "com.example.game",
                                         "DeveloperId": "Example", "_admobRewarded": "unit-r",
                                         "_admobInterststial": "unit-i"}}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "MoreAds", "components": [{"type": "Image"}, {"type": "Button"},
                                          {"type": "ShowInterstitialAdButton"}]}]}]})";
    ASSERT_TRUE(SV::iUnlockedLevel(2));
    engine::LoadedScene loaded = engine::SceneLoader::LoadFromText(kScene, "AdsScene");
    ASSERT_TRUE(loaded.result.ok()) << loaded.result.FullText();
    engine::World::Get().ReplaceActiveScene(std::move(loaded.scene));
    Frames(1);
    AdManager* m = AdManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RateUsUrl(), "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(Count("CreateRewarded unit-r"), 1);
    rec->FinishLoad(m->_admobInterstitialView);
    Frames(1);
    const engine::AdId ready = m->_admobInterstitialView;
    ASSERT_TRUE(engine::ui::PressButton("MoreAds"));
    EXPECT_TRUE(rec->IsReleased(ready)) << "shown and let go";
    EXPECT_EQ(Count("Show " + std::to_string(ready)), 1);
}

// The house provider's rule: no interstitial in a player's first minutes. Until the first
// mission is won, a ready interstitial stays unshown (and stays ready for later).
TEST_F(AdManagerTest, ANewPlayerSeesNoInterstitialUntilTheFirstMissionIsWon) {
    std::vector<std::string> heldBack;
    engine::EventLog::SetObserver([&](const nlohmann::json& e) {
        if (e.value("type", "") == "ad_held_back") heldBack.push_back(e.value("why", ""));
    });
    AdManager& m = MakeManager();
    const engine::AdId ready = m._admobInterstitialView;
    rec->FinishLoad(ready);
    Frames(1);
    ASSERT_EQ(SV::iUnlockedLevel(), 1);
    EXPECT_FALSE(AdManager::InterstitialsAllowed());
    m.ShowInterstitial();
    EXPECT_EQ(Count("Show"), 0);
    EXPECT_FALSE(rec->IsReleased(ready));
    EXPECT_EQ(heldBack, std::vector<std::string>{"new player"});
    ASSERT_TRUE(SV::iUnlockedLevel(2));
    m.ShowInterstitial();
    EXPECT_EQ(Count("Show " + std::to_string(ready)), 1);
    engine::EventLog::SetObserver(nullptr);
}

}  // namespace
}  // namespace adstest
