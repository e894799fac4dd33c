// The installed advertisement manager of the mission screens.
#include "mission/InLevelAds.h"

namespace {
// Holds the one installed manager without owning it, and sends rewarded video requests to it.
InLevelAds* g_manager = nullptr;
}

InLevelAds* InLevelAds::Get() {
    return g_manager;
}

void InLevelAds::Install(InLevelAds* manager) {
    g_manager = manager;
}

void InLevelAds::RequestRewardedVideo(int rewardKey) {
    InLevelAds* ads = Get();
    if (!ads) return;
    // Key and type precede showing, as they determine the payment.
    ads->ShowRewardedVideAdGeneric(rewardKey);
    ads->SetAdType("videoad");
    ads->ShowRewarded();
}
