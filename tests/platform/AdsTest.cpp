// The house advertising provider: load delay, fill, the interstitial cap,
// rewards only for a video watched to its end, and delivery on the main
// thread from the frame loop. Also the scripted backend game tests use.
#include <gtest/gtest.h>

#include <thread>

#include "PlatformTest.h"
#include "engine/platform/HouseAdService.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingAdService.h"
#include "engine/runtime/Random.h"

namespace engine::test {
namespace {

// Drives two advertising backends with a hand-moved clock and an explicit event queue, so no test
// waits for real time. The house service reads the clock, and Tick turns elapsed time into state
// changes and queued events; draining the queue runs the listeners, which append lines to the
// shared event list. Tests usually move time with Advance and then compare and empty the list with
// Take. The recording backend needs no clock, since the test itself decides when a load finishes
// or a video ends.
class AdsTest : public PlatformTest {
protected:
    // Loads take 1 to 2 seconds, so advancing 3 seconds settles any load under this setup. A fill
    // of 1 serves every request and 0 serves none, and the fixed seed makes the draws repeat.
    HouseAdConfig Config(double fill = 1.0) {
        HouseAdConfig c;
        c.clock = clock.Fn();
        c.fillRate = fill;
        c.loadDelayMin = 1.0;
        c.loadDelayMax = 2.0;
        c.seed = 7;
        return c;
    }
    // Records every event of `ad` as "kind" lines.
    void Listen(AdService& ads, AdId ad) {
        ads.SetListener(ad, [this](const AdEvent& e) {
            events.push_back(std::string(AdEventKindName(e.kind)) + " " + std::to_string(e.ad));
        });
    }
    // One frame of the service as the frame loop runs it.
    void Pump(AdService& ads) {
        // Ticking comes first so that events queued by this tick are delivered in the same frame.
        ads.Tick();
        queue.Drain();
    }
    void Advance(AdService& ads, double seconds, double step = 0.25) {
        // Time moves in whole steps, so an uneven length is rounded up: 1.1 seconds at the default
        // step makes five steps, 1.25 seconds. The default of 0.25 is exact in binary, so the sum
        // does not drift.
        for (double t = 0; t < seconds; t += step) {
            clock.now += step;
            Pump(ads);
        }
    }
    // Returns the lines and leaves the list empty, so each check sees only what happened since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

    ManualClock clock;
    MainThreadQueue queue;
    std::vector<std::string> events;
};

TEST_F(AdsTest, ALoadCompletesAfterItsDelayAndTheEventWaitsForTheFrame) {
    HouseAdService ads(queue, Config());
    const AdId ad = ads.CreateRewarded("unit");
    Listen(ads, ad);
    ads.Load(ad, AdRequest{}.AddTestDevice("SIMULATOR"));
    // Just short of the 1 second minimum. The later 1.1 brings the total to 2.09, past the 2
    // second maximum, so the load must be done whatever delay was drawn.
    clock.now += 0.99;
    Pump(ads);
    EXPECT_FALSE(ads.IsLoaded(ad)) << "the delay is at least a second";
    clock.now += 1.1;
    // Ticked without draining, to show that the loaded state changes at once while the listener
    // still waits.
    ads.Tick();
    EXPECT_TRUE(ads.IsLoaded(ad));
    EXPECT_TRUE(Take().empty()) << "events only run when the main thread drains the queue";
    queue.Drain();
    EXPECT_EQ(Take(), (std::vector<std::string>{"loaded " + std::to_string(ad)}));
}

TEST_F(AdsTest, FillFollowsTheRateAndRepeatsWithTheSeed) {
    auto outcomes = [&](double fill, uint64_t seed) {
        HouseAdConfig c = Config(fill);
        c.seed = seed;
        // A new service for each call starts the random sequence from its seed again, which is
        // what makes two calls comparable.
        HouseAdService ads(queue, c);
        std::string out;
        std::vector<AdId> ids;
        for (int i = 0; i < 400; ++i) {
            ids.push_back(ads.CreateInterstitial("unit"));
            ads.Load(ids.back(), {});
        }
        clock.now += 3.0;
        ads.Tick();
        // The queue belongs to the fixture and outlives this local service, so its pending events
        // are dropped before the service goes away.
        queue.Clear();
        // One character for each ad, so comparing strings compares which requests were filled and
        // not just how many.
        for (AdId id : ids) out += ads.IsLoaded(id) ? '1' : '0';
        return out;
    };
    const std::string a = outcomes(0.7, 11);
    const auto filled = std::count(a.begin(), a.end(), '1');
    // The expected count is 400 * 0.7 = 280. The margin of 40 is over four standard deviations,
    // each about 9.2, yet still rules out a rate of 0.6 or 0.8.
    EXPECT_GT(filled, 240);
    EXPECT_LT(filled, 320);
    EXPECT_EQ(outcomes(0.7, 11), a) << "the same seed serves the same way";
    EXPECT_NE(outcomes(0.7, 12), a);
    const std::string none = outcomes(0.0, 11);
    EXPECT_EQ(std::count(none.begin(), none.end(), '1'), 0);

    // Without a seed of its own the provider follows the runtime's seed.
    Random::InitState(99);
    HouseAdConfig c = Config(0.5);
    // Config sets a seed, so it has to be cleared before the runtime's seed can take effect.
    c.seed.reset();
    auto run = [&] {
        HouseAdService ads(queue, c);
        std::string out;
        for (int i = 0; i < 64; ++i) {
            AdId id = ads.CreateRewarded("u");
            ads.Load(id, {});
            // The clock is not reset between the two runs, so equal results also show that fill
            // does not depend on the absolute time.
            clock.now += 3.0;
            ads.Tick();
            out += ads.IsLoaded(id) ? '1' : '0';
        }
        queue.Clear();
        return out;
    };
    const std::string first = run();
    // The runtime is not seeded again before the second run, so a service must not alter what the
    // next one starts from.
    EXPECT_EQ(run(), first);
}

TEST_F(AdsTest, AFailedLoadIsReportedAndShowingItDoesNothing) {
    HouseAdService ads(queue, Config(0.0));
    const AdId ad = ads.CreateRewarded("unit");
    Listen(ads, ad);
    ads.Load(ad, {});
    Advance(ads, 3.0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"failed to load " + std::to_string(ad)}));
    EXPECT_FALSE(ads.Show(ad));
    EXPECT_FALSE(ads.Showing());
    // A long wait with no events shows that the refused show leaves nothing behind and that the
    // failure is reported only once.
    Advance(ads, 30.0);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AdsTest, ARewardedVideoPaysOnceAndOnlyWhenWatchedToTheEnd) {
    HouseAdService ads(queue, Config());
    const double length = ads.config().rewardedLength;

    // Skipped halfway: closed, nothing paid.
    AdId skipped = ads.CreateRewarded("unit");
    Listen(ads, skipped);
    ads.Load(skipped, {});
    Advance(ads, 3.0);
    // Discards the loaded line so that the later comparison starts at opened.
    Take();
    ASSERT_TRUE(ads.Show(skipped));
    EXPECT_FALSE(ads.Show(skipped)) << "an advertisement is shown once";
    Advance(ads, length / 2);
    auto s = ads.Showing();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->format, AdFormat::Rewarded);
    EXPECT_FALSE(s->card.title.empty());
    // The tolerance covers Advance overshooting by up to one step of 0.25 seconds.
    EXPECT_NEAR(s->remaining, length / 2, 0.3);
    // Skipping and closing are separate exits: before the end only Skip works and pays nothing,
    // while after it only Close works.
    EXPECT_TRUE(s->canSkip);
    EXPECT_FALSE(s->canClose);
    EXPECT_FALSE(ads.Close()) << "no closing before the end";
    EXPECT_TRUE(ads.Skip());
    Pump(ads);
    EXPECT_EQ(Take(), (std::vector<std::string>{"opened " + std::to_string(skipped), "closed " + std::to_string(skipped)}));

    // Watched to the end: the reward once, then closed when the player closes it.
    AdId watched = ads.CreateRewarded("unit");
    Listen(ads, watched);
    ads.Load(watched, {});
    Advance(ads, 3.0);
    Take();
    ASSERT_TRUE(ads.Show(watched));
    // Runs 5 seconds past the end, about twenty more ticks, to show that the video stays up until
    // closed and the reward is not queued again on later ticks.
    Advance(ads, length + 5.0);
    s = ads.Showing();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->rewardEarned);
    EXPECT_TRUE(s->canClose);
    EXPECT_FALSE(ads.Skip());
    EXPECT_TRUE(ads.Close());
    Pump(ads);
    const std::string w = std::to_string(watched);
    EXPECT_EQ(Take(), (std::vector<std::string>{"opened " + w, "rewarded " + w, "closed " + w}));
    EXPECT_FALSE(ads.Showing());

    // Closed at the very end before any frame ticked: still paid, before the close.
    AdId quick = ads.CreateRewarded("unit");
    Listen(ads, quick);
    ads.Load(quick, {});
    Advance(ads, 3.0);
    Take();
    ASSERT_TRUE(ads.Show(quick));
    // The clock jumps with no tick, so Close has to notice for itself that the video has ended and
    // queue the reward ahead of the closing event.
    clock.now += length;
    EXPECT_TRUE(ads.Close());
    queue.Drain();
    const std::string q = std::to_string(quick);
    EXPECT_EQ(Take(), (std::vector<std::string>{"opened " + q, "rewarded " + q, "closed " + q}));
}

TEST_F(AdsTest, InterstitialsAreReadyAtMostOncePerInterval) {
    HouseAdService ads(queue, Config());
    const double interval = ads.config().interstitialMinInterval;
    AdId first = ads.CreateInterstitial("unit");
    ads.Load(first, {});
    Advance(ads, 3.0);
    ASSERT_TRUE(ads.Show(first));
    // The game releases a shown interstitial at once and asks for the next.
    ads.Release(first);
    AdId second = ads.CreateInterstitial("unit");
    // The second ad loads while the first is still on screen, so its load overlaps the interval
    // that the first one started.
    ads.Load(second, {});
    EXPECT_FALSE(ads.Showing()->canClose) << "the close button waits a few seconds";
    Advance(ads, ads.config().interstitialCloseAfter + 0.5);
    EXPECT_TRUE(ads.Showing()->canClose) << "a released interstitial stays up until closed";
    EXPECT_TRUE(ads.Close());
    // For an interstitial, IsLoaded means ready to show, so it stays false during the cooldown
    // even after the load has finished.
    EXPECT_FALSE(ads.IsLoaded(second)) << "loaded, but within the interval";
    EXPECT_FALSE(ads.Show(second));
    EXPECT_GT(ads.InterstitialCooldown(), 0.0);
    // A full interval is enough whether it is counted from the showing or from the close.
    Advance(ads, interval);
    EXPECT_TRUE(ads.IsLoaded(second));
    EXPECT_TRUE(ads.Show(second));
    // Rewarded videos are never capped.
    ads.Skip();
    ads.Close();
}

TEST_F(AdsTest, BannersShowOnceLoadedUntilHiddenAndReleasedOnesVanish) {
    HouseAdService ads(queue, Config());
    AdId top = ads.CreateBanner("b", BannerSize::Standard, BannerPosition::Top);
    AdId medium = ads.CreateBanner("b", BannerSize::MediumRectangle, BannerPosition::TopLeft);
    ads.Load(top, {});
    ads.Load(medium, {});
    // Hiding a banner before its load completes must be remembered. Otherwise it would appear on
    // loading, as the top banner does without any call to Show.
    ads.Hide(medium);
    EXPECT_TRUE(ads.VisibleBanners().empty()) << "nothing before the load completes";
    Advance(ads, 3.0);
    auto visible = ads.VisibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].id, top);
    ads.Hide(top);
    // The hidden banner did load in the background, so showing it needs no second request.
    EXPECT_TRUE(ads.Show(medium));
    visible = ads.VisibleBanners();
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0].size, BannerSize::MediumRectangle);
    EXPECT_EQ(visible[0].position, BannerPosition::TopLeft);
    ads.Release(medium);
    EXPECT_TRUE(ads.VisibleBanners().empty());
    EXPECT_FALSE(ads.Show(medium));
}

TEST_F(AdsTest, EventsPostedFromAnotherThreadRunOnTheMainThreadInTheFrame) {
    Platform::InstallHeadless(Config());
    // The service posts to the platform's queue rather than the fixture's, because RunFrame is
    // what must deliver here. The raw pointer is kept for the test's calls while the platform
    // takes ownership.
    RecordingAdService* ads = new RecordingAdService(Platform::MainThread());
    Platform::SetAds(std::unique_ptr<AdService>(ads));
    const AdId ad = ads->CreateRewarded("unit");
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> seen;
    ads->SetListener(ad, [&](const AdEvent& e) {
        seen.push_back(AdEventKindName(e.kind));
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(World::Get().InFrame());
    });
    ads->Load(ad, {});
    // An outside service reports from its own thread.
    std::thread([&] { ads->FinishLoad(ad); }).join();
    // The join has already ended the other thread, so an empty list means the event is queued and
    // not merely late.
    EXPECT_TRUE(seen.empty());
    World::Get().RunFrame(0.02f);
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded"}));
    ASSERT_TRUE(ads->Show(ad));
    // The opened event was queued by this thread and the next two by the other, and the frame must
    // deliver them in that order.
    std::thread([&] { ads->WatchToEnd(ad); }).join();
    World::Get().RunFrame(0.02f);
    // This list is never emptied, so loaded from the first frame is still at its head.
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opened", "rewarded", "closed"}));
    // Shutdown comes while the locals that the listener captured by reference are still alive.
    Platform::Shutdown();
}

TEST_F(AdsTest, TheRecordingBackendKeepsTheCallsAndLeavesOutcomesToTheTest) {
    RecordingAdService ads(queue);
    ads.Initialize([this] { events.push_back("initialized"); });
    const AdId r = ads.CreateRewarded("rewarded-unit");
    Listen(ads, r);
    ads.Load(r, AdRequest{}.AddTestDevice("SIMULATOR").AddTestDevice("device-1"));
    // Showing before the load finishes is refused but still recorded, as the refused entry in the
    // call list shows.
    EXPECT_FALSE(ads.Show(r));
    ads.FinishLoad(r, true);
    EXPECT_TRUE(ads.Show(r));
    ads.CloseEarly(r);
    queue.Drain();
    const std::string id = std::to_string(r);
    // Closed early: no reward.
    EXPECT_EQ(Take(), (std::vector<std::string>{"initialized", "loaded " + id, "opened " + id, "closed " + id}));

    // Released: events still queued for it are dropped.
    const AdId i = ads.CreateInterstitial("interstitial-unit");
    Listen(ads, i);
    ads.Load(i, {});
    ads.FinishLoad(i, false);
    // Released after the outcome was queued but before the drain, so the listener must not hear of
    // it.
    ads.Release(i);
    queue.Drain();
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(ads.IsReleased(i));
    // Only calls a game would make are recorded. FinishLoad and CloseEarly are the test's own
    // controls and leave no entry, and a load without test devices has no bracketed list.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"Initialize", "CreateRewarded rewarded-unit",
                                                     "Load " + id + " [SIMULATOR,device-1]", "Show " + id + " refused",
                                                     "Show " + id, "CreateInterstitial interstitial-unit",
                                                     "Load " + std::to_string(i), "Release " + std::to_string(i)}));
}

}  // namespace
}  // namespace engine::test
