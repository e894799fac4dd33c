// A button that shows the loaded interstitial when pressed (the button on its own object).
#pragma once

#include "engine/runtime/Component.h"

class ShowInterstitialAdButton : public engine::Component {
    HC_COMPONENT(ShowInterstitialAdButton, engine::Component)
public:
    void Start() override;
};
