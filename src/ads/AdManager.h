// The one process-wide advertisement manager: keeps one interstitial and one rewarded video
// loaded, shows them when a screen asks, pays a watched video's reward to the screen that asked
// for it, and opens the store pages (rate the game, the maker's other games).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "engine/platform/AdService.h"
#include "engine/runtime/Component.h"
#include "meta/MenuSeams.h"
#include "mission/InLevelAds.h"

class AdManager : public engine::Component,
                  public IRewardedAds,
                  public IStoreLinks,
                  public InLevelAds {
    HC_COMPONENT(AdManager, engine::Component)
public:
    static inline engine::Handle<AdManager> _instance;

    // ---- designer values (set on the scene object) ----------------------------------------------
    // Requests are marked as test requests (the emulator and _testDeviceId).
    bool _testMode = true;
    std::string _testDeviceId = "HC-TEST-DEVICE-0001";
    // The game's own id in the store, for the rate page.
    std::string PackageName = "com.voskgames.hardcover";
    // The maker's developer id in the store, for the more-games page.
    std::string DeveloperId = "VoskGames";
    // The store's host; pages are always opened over https.
    std::string StoreHost = "play.google.com";
    // The advertising service's unit ids.
    std::string _admobInterststial = "house-interstitial";
    std::string _admobRewarded = "house-rewarded";

    // ---- state ----------------------------------------------------------------------------------
    engine::AdId _admobInterstitialView = 0;
    engine::AdId _admobRewardedView = 0;
    // What the next reward is for: "videoad" (pay by the stored reward key) or
    // "watchvideoupgrade" (a video towards the selected gun). Not stored.
    std::string adType;

    static constexpr std::string_view str_RewardKey = "RewardKey";
    static constexpr std::string_view str_WatchVideoUpgrade = "watchvideoupgrade";

    // The instance; when none is registered, the first one found in the running scenes.
    static AdManager* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Shows the loaded interstitial if it is ready, releases it and asks for the next one.
    // Nothing is shown while this is false: the house provider's rule of no interstitial in a
    // player's first minutes, read as "until the first mission has been won" (a new player's
    // first mission start, its result page and the menu's Play show none).
    static bool InterstitialsAllowed();
    void ShowInterstitial() override;
    // Stores the key the next "videoad" reward is paid by.
    void ShowRewardedVideAdGeneric(int key) override;
    void SetAdType(std::string_view type) override { adType = std::string(type); }
    // Shows the loaded rewarded video if it is ready and asks for the next one at once.
    void ShowRewarded() override;
    void ShowBanner() override;
    void HideBannerAd() override;
    // The game's store page and the maker's developer page, in the system browser.
    void RateUS();
    void ShowMoreGames() override;
    // The three steps a screen takes for a rewarded video.
    void ShowRewardedVideo(int rewardKey, std::string_view type) override;

    // The reward event of a shown rewarded video: pays by the ad type and the stored key.
    void OnRewardedEarned();

    // The addresses RateUS and ShowMoreGames open.
    std::string RateUsUrl() const;
    std::string MoreGamesUrl() const;

    static int StoredRewardKey();

    // A kind whose load failed is requested again this long after. [Units: s]
    static constexpr float kReloadAfterFailure = 30.0f;
    // Delayed call: a fresh request of each kind whose last load failed.
    void RequestFailedAgain();

private:
    void RequestRewarded();
    void RequestInterstitial();
    engine::AdRequest NewRequest() const;
    void OnAdEvent(const engine::AdEvent& e);
    void PayRewardKey(int key);

    // Rewarded videos shown and not yet paid or closed: a reward report for any other id is
    // not ours to pay.
    std::set<engine::AdId> shownRewarded_;
    bool duplicate_ = false;  // another manager was registered first
    // The current advertisement of that kind failed to load and waits for its new request.
    bool rewardedFailed_ = false, interstitialFailed_ = false;
};
