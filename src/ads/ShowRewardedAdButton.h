// A button that shows the loaded rewarded video when pressed. It sets neither the reward key
// nor the ad type: the video pays whatever the last screen that asked for one selected.
#pragma once

#include "engine/runtime/Component.h"

class ShowRewardedAdButton : public engine::Component {
    HC_COMPONENT(ShowRewardedAdButton, engine::Component)
public:
    void Start() override;
};
