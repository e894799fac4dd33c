// Our own advertising provider: house cards promoting the game's features,
// served with a load delay, a fill rate and a cap on interstitials.
// It draws nothing; a screen reads Showing()/VisibleBanners() and calls Close or Skip.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/AdService.h"

namespace engine {

struct HouseAdCard {
    std::string id;
    std::string title;
    std::string text;
};

struct HouseAdConfig {
    // A load completes after a delay drawn from [min, max] seconds.
    double loadDelayMin = 0.8;
    double loadDelayMax = 2.5;
    // Share of loads that are filled [Limit: 0..1]; the rest fail with "no fill".
    double fillRate = 0.9;
    // An interstitial is ready at most once per this many seconds, counted
    // from the start of the last one shown.
    double interstitialMinInterval = 60.0;
    // An interstitial can be closed after this many seconds.
    double interstitialCloseAfter = 3.0;
    // A rewarded video pays when it has run this long; it can be skipped
    // (without the reward) at any time before.
    double rewardedLength = 15.0;
    std::string rewardType = "reward";
    int rewardAmount = 1;
    // The random choices (delay, fill, card) are seeded from the runtime's
    // seed unless one is given, so a seeded run repeats its advertisements.
    std::optional<uint64_t> seed;
    // Cards to serve; a built-in set when empty.
    std::vector<HouseAdCard> cards;
    // Seconds on a monotonic clock; real time when unset (an advertisement's
    // countdown runs while the game is paused).
    std::function<double()> clock;
};

// What a screen draws while a full-screen advertisement is up.
struct ShowingAd {
    AdId id = 0;
    AdFormat format = AdFormat::Interstitial;
    HouseAdCard card;
    double length = 0.0;     // seconds of countdown
    double remaining = 0.0;  // seconds left; 0 when over
    bool canSkip = false;    // rewarded, before the end: leave without the reward
    bool canClose = false;   // interstitial after its close delay; rewarded once paid
    bool rewardEarned = false;
};

struct VisibleBanner {
    AdId id = 0;
    BannerSize size = BannerSize::Standard;
    BannerPosition position = BannerPosition::Top;
    HouseAdCard card;
};

class HouseAdService final : public AdService {
public:
    HouseAdService(MainThreadQueue& mainThread, HouseAdConfig config = {});

    void Initialize(std::function<void()> onComplete) override;
    AdId CreateInterstitial(std::string unitId) override;
    AdId CreateRewarded(std::string unitId) override;
    AdId CreateBanner(std::string unitId, BannerSize size, BannerPosition position) override;
    void Load(AdId ad, const AdRequest& request) override;
    bool IsLoaded(AdId ad) const override;
    bool Show(AdId ad) override;
    void Hide(AdId ad) override;
    void Release(AdId ad) override;
    void Tick() override;

    // ---- for the screen that draws the cards ----
    std::optional<ShowingAd> Showing() const;
    std::vector<VisibleBanner> VisibleBanners() const;
    // Closes the showing advertisement when it may be closed.
    bool Close();
    // Leaves a rewarded video before its end: no reward.
    bool Skip();

    const HouseAdConfig& config() const { return config_; }
    // Seconds until an interstitial may be shown again (0: now).
    double InterstitialCooldown() const;

private:
    enum class State { Created, Loading, Ready, Failed, Showing, Done };
    struct Ad {
        AdFormat format;
        std::string unitId;
        BannerSize size = BannerSize::Standard;
        BannerPosition position = BannerPosition::Top;
        State state = State::Created;
        double loadDue = 0.0;
        bool fills = false;
        HouseAdCard card;
        bool bannerWanted = true;  // banners show as soon as loaded, until hidden
        bool released = false;
    };
    struct Screen {
        AdId id;
        AdFormat format;
        HouseAdCard card;
        double shownAt;
        bool rewardEarned = false;
    };
    AdId Create(AdFormat format, std::string unitId);
    Ad* Find(AdId id);
    const Ad* Find(AdId id) const;
    double Now() const;
    void EndShowing();
    void PayIfWatched(double now);

    HouseAdConfig config_;
    std::mt19937_64 rng_;
    std::map<AdId, Ad> ads_;
    std::optional<Screen> screen_;
    std::optional<double> lastInterstitialAt_;
    AdId nextId_ = 1;
};

}  // namespace engine
