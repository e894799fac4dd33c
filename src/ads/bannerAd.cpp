// The banner holder. A banner released here disappears from the screen at once.
#include "ads/bannerAd.h"

#include "engine/platform/Platform.h"

// Holds two ads, a standard strip and a medium rectangle, and swaps them so that asking for one
// first hides the other. Start creates and loads both and leaves them hidden; later calls reach
// them through the two stored ids, where 0 means there is nothing to show, hide or release.
HC_DEFINE_COMPONENT(bannerAd) {
    t.field("bannerId", &bannerAd::bannerId);
    t.op("showBanner", &bannerAd::showBanner);
    t.op("HideBanner", &bannerAd::HideBanner);
    t.op("showMediumBanner", &bannerAd::showMediumBanner);
    t.op("HideMediumBanner", &bannerAd::HideMediumBanner);
    t.op("DestroyBanner", &bannerAd::DestroyBanner);
    t.op("DestroyMediumBanner", &bannerAd::DestroyMediumBanner);
    t.op("ShowStandardBanner", &bannerAd::ShowStandardBanner);
}

void bannerAd::Start() {
    instance = this;
    engine::AdService& ads = engine::Platform::Ads();
    // Banners go out with plain requests: no test devices.
    adMediumBanner = ads.CreateBanner(bannerId, engine::BannerSize::MediumRectangle,
                                      engine::BannerPosition::TopLeft);
    ads.Load(adMediumBanner, {});
    adBanner =
        ads.CreateBanner(bannerId, engine::BannerSize::Standard, engine::BannerPosition::Top);
    ads.Load(adBanner, {});
    ads.Hide(adMediumBanner);
    ads.Hide(adBanner);
}

void bannerAd::OnDestroy() {
    // A strip left behind by a holder that is gone could never be hidden again.
    DestroyBanner();
    DestroyMediumBanner();
    // A newer holder may have taken over the shared handle in its own Start, so it is cleared only
    // while it still points here.
    if (instance.Get() == this) instance.Reset();
}

void bannerAd::showBanner() {
    HideMediumBanner();
    Invoke("ShowStandardBanner", kShowDelay);
}

void bannerAd::ShowStandardBanner() {
    if (adBanner) engine::Platform::Ads().Show(adBanner);
}

void bannerAd::HideBanner() {
    // Drops a strip still waiting out kShowDelay. Without this, showMediumBanner called 0.1 s
    // after showBanner would have the strip turn up beside the rectangle 0.1 s later.
    CancelInvoke("ShowStandardBanner");
    if (adBanner) engine::Platform::Ads().Hide(adBanner);
}

void bannerAd::showMediumBanner() {
    HideBanner();
    if (adMediumBanner) engine::Platform::Ads().Show(adMediumBanner);
}

void bannerAd::HideMediumBanner() {
    if (adMediumBanner) engine::Platform::Ads().Hide(adMediumBanner);
}

void bannerAd::DestroyBanner() {
    if (!adBanner) return;
    engine::Platform::Ads().Release(adBanner);
    // With the id at 0, OnDestroy after an earlier DestroyBanner releases nothing twice, and a
    // delayed show that is still pending does nothing.
    adBanner = 0;
}

void bannerAd::DestroyMediumBanner() {
    if (!adMediumBanner) return;
    engine::Platform::Ads().Release(adMediumBanner);
    adMediumBanner = 0;
}
