// The component types of the advertisement folder, listed once.
#include "ads/AdsTypes.h"

#include "ads/AdManager.h"
#include "ads/HouseAdScreen.h"
#include "ads/NotificationManager.h"
#include "ads/PromoApp.h"
#include "ads/ShowInterstitialAdButton.h"
#include "ads/ShowRewardedAdButton.h"
#include "ads/XMLMenu.h"
#include "ads/bannerAd.h"

// Takes the address of each listed component's StaticType() result and discards it. The reference
// alone keeps that component's object file linked, so a new component type in this folder needs
// its own entry here.
void RegisterAdsTypes() {
    for (const engine::TypeInfo* t :
         {&AdManager::StaticType(), &bannerAd::StaticType(), &HouseAdScreen::StaticType(),
          &ShowInterstitialAdButton::StaticType(), &ShowRewardedAdButton::StaticType(),
          &XMLMenu::StaticType(), &PromoApp::StaticType(), &NotificationManager::StaticType()})
        (void)t;
}
