// A coin display: shows the coin total and follows it whenever it changes.
#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/ui/Text.h"

class UpdateCoinCount : public engine::Component {
    HC_COMPONENT(UpdateCoinCount, engine::Component)
public:
    // The text that shows the total; the Text on this object when not set.
    engine::Handle<engine::ui::Text> txt_Coins;
    std::int32_t currentCoinVal = 0;

    void Awake() override;
    void Update() override;

private:
    void Show(int total);
};
