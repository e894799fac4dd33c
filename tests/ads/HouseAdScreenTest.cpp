// The house provider's cards as the player meets them: a rewarded countdown that pays only at
// its end (skipping pays nothing), an interstitial that can be closed after its delay and is
// capped, and the banner strip that shows and hides.
#include "AdsTestSupport.h"
#include "ads/HouseAdScreen.h"

namespace adstest {
namespace {

using SV = StaticVariables;

class HouseAdScreenTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        manager = &MakeManager();
        screen = manager->gameObject().GetComponent<HouseAdScreen>();
        ASSERT_NE(screen, nullptr);
        Seconds(2.5);  // every first load has finished
    }
    bool CardShown() const { return screen->card()->activeInHierarchy(); }
    static bool ButtonShown(const char* name) {
        engine::ui::Button* b = engine::ui::FindButton(name);
        return b && b->gameObject().activeInHierarchy();
    }
    static std::string Countdown() { return engine::ui::ReadText("HouseAdCountdown"); }

    AdManager* manager = nullptr;
    HouseAdScreen* screen = nullptr;
};

TEST_F(HouseAdScreenTest, ARewardedCountdownPaysAtItsEndAndASkipPaysNothing) {
    SV::iTotalCoins(0);
    manager->ShowRewardedVideo(1, AdManager::kVideoAd);
    Frames(1);
    ASSERT_TRUE(CardShown());
    EXPECT_TRUE(ButtonShown(HouseAdScreen::kSkipButton));
    EXPECT_FALSE(ButtonShown(HouseAdScreen::kCloseButton));
    EXPECT_EQ(Countdown(), "Reward in 15 s");
    Seconds(10);
    ASSERT_TRUE(engine::ui::PressButton(HouseAdScreen::kSkipButton));
    Frames(2);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(SV::iTotalCoins(), 0) << "ten seconds of fifteen pay nothing";

    Seconds(2.5);
    manager->ShowRewardedVideo(1, AdManager::kVideoAd);
    Seconds(15.2);
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(Countdown(), "Reward earned! Close to collect.");
    EXPECT_FALSE(ButtonShown(HouseAdScreen::kSkipButton));
    EXPECT_EQ(SV::iTotalCoins(), SV::_iWatchVideoCoin);
    ASSERT_TRUE(engine::ui::PressButton(HouseAdScreen::kCloseButton));
    Seconds(3);
    EXPECT_FALSE(CardShown());
    EXPECT_EQ(SV::iTotalCoins(), SV::_iWatchVideoCoin) << "paid once";
}

TEST_F(HouseAdScreenTest, AnInterstitialClosesAfterItsDelayAndTheNextWaitsForTheCap) {
    ASSERT_TRUE(SV::iUnlockedLevel(2));  // past a new player's first minutes
    manager->ShowInterstitial();
    Frames(1);
    ASSERT_TRUE(CardShown());
    EXPECT_FALSE(ButtonShown(HouseAdScreen::kCloseButton));
    EXPECT_FALSE(ButtonShown(HouseAdScreen::kSkipButton));
    EXPECT_EQ(Countdown(), "You can close this in 3 s");
    Seconds(3.1);
    ASSERT_TRUE(ButtonShown(HouseAdScreen::kCloseButton));
    ASSERT_TRUE(engine::ui::PressButton(HouseAdScreen::kCloseButton));
    Frames(1);
    EXPECT_FALSE(CardShown());

    // The replacement has loaded, but the provider keeps the next one back for a minute.
    Seconds(3);
    manager->ShowInterstitial();
    Frames(1);
    EXPECT_FALSE(CardShown());
    // A rewarded video is never held back: the player asked for it.
    manager->ShowRewardedVideo(0, AdManager::kVideoAd);
    Frames(1);
    EXPECT_TRUE(CardShown());
    ASSERT_TRUE(engine::ui::PressButton(HouseAdScreen::kSkipButton));
    Seconds(55);
    manager->ShowInterstitial();
    Frames(1);
    EXPECT_TRUE(CardShown());
}

TEST_F(HouseAdScreenTest, TheBannerStripShowsShortlyAfterItIsAskedForAndHides) {
    EXPECT_FALSE(screen->bannerStrip()->activeInHierarchy()) << "loaded hidden";
    manager->ShowBanner();
    Frames(1);
    EXPECT_FALSE(screen->bannerStrip()->activeInHierarchy()) << "the strip follows after a moment";
    Frames(3);
    EXPECT_TRUE(screen->bannerStrip()->activeInHierarchy());
    EXPECT_FALSE(screen->bannerRectangle()->activeInHierarchy());
    EXPECT_FALSE(engine::ui::ReadText("HouseAdBannerTitle").empty());
    manager->HideBannerAd();
    Frames(1);
    EXPECT_FALSE(screen->bannerStrip()->activeInHierarchy());
}

}  // namespace
}  // namespace adstest
