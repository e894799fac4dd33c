// The banner: a standard strip at the top of the screen (the one the game shows) and a medium
// rectangle at the top left, both loaded on the first frame and kept hidden until asked for.
#pragma once

#include <string>

#include "engine/platform/AdService.h"
#include "engine/runtime/Component.h"

class bannerAd : public engine::Component {
    HC_COMPONENT(bannerAd, engine::Component)
public:
    // The newest banner holder that has run its first frame.
    static inline engine::Handle<bannerAd> instance;

    std::string bannerId = "house-banner";  // the service's unit id
    engine::AdId adBanner = 0;
    engine::AdId adMediumBanner = 0;

    static constexpr float kShowDelay = 0.2f;  // [Units: s] after the rectangle is hidden

    void Start() override;
    void OnDestroy() override;

    // Hides the rectangle, then shows the standard banner kShowDelay later.
    void showBanner();
    void HideBanner();
    void showMediumBanner();
    void HideMediumBanner();
    void DestroyBanner();
    void DestroyMediumBanner();

    // The delayed half of showBanner.
    void ShowStandardBanner();
};
