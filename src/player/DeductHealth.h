// Developer keys: F1 hurts the player every frame it is held, F2 revives him.
#pragma once

#include "engine/runtime/Component.h"

class DeductHealth : public engine::Component {
    HC_COMPONENT(DeductHealth, engine::Component)
public:
    static constexpr int kDamagePerFrame = 10;
    void Update() override;
};
