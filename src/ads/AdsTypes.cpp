// The component types of the advertisement folder, listed once.
#include "ads/AdsTypes.h"

#include "ads/AdManager.h"
#include "ads/HouseAdScreen.h"
#include "ads/ShowInterstitialAdButton.h"
#include "ads/ShowRewardedAdButton.h"
#include "ads/bannerAd.h"

void RegisterAdsTypes() {
    for (const engine::TypeInfo* t :
         {&AdManager::StaticType(), &bannerAd::StaticType(), &HouseAdScreen::StaticType(),
          &ShowInterstitialAdButton::StaticType(), &ShowRewardedAdButton::StaticType()})
        (void)t;
}
