// What the mission screens ask of the advertisement manager: an interstitial when a result
// page opens, rewarded videos for coins and the second chance, the banner on the way out.
#pragma once

#include <string_view>

// The ad manager implements this and installs itself; until one is installed (tests, a build
// without advertisements) every call does nothing, the way the screens treat a missing manager.
// Rewards never come back through here: the manager pays them by calling the screen that asked
// (InGameUIManager::GiveRewardFiveHundred, GiveRewardRetriveGame) once the video was watched.
class InLevelAds {
public:
    virtual ~InLevelAds() = default;

    // Shows the loaded interstitial if it is ready; otherwise nothing.
    virtual void ShowInterstitial() = 0;
    // Stores the reward key ("RewardKey") the next reward is paid by.
    virtual void ShowRewardedVideAdGeneric(int key) = 0;
    // What the next reward is for: "videoad" pays by the reward key.
    virtual void SetAdType(std::string_view adType) = 0;
    // Shows the loaded rewarded video if it is ready; otherwise nothing (no reward follows).
    virtual void ShowRewarded() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBannerAd() = 0;

    // The installed manager, or null. Not owned: the manager uninstalls itself before it goes.
    static InLevelAds* Get();
    static void Install(InLevelAds* manager);

    // The three steps of a rewarded video, skipped when no manager is installed.
    static void RequestRewardedVideo(int rewardKey);

    static constexpr int kRewardKeyFiveHundred = 3;
    static constexpr int kRewardKeySecondChance = 4;
};
