// The daily bonus pop-up: highlights today's step of the ladder and pays it on Claim.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/WallClock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class DailyBonusUIHandler : public engine::Component {
    HC_COMPONENT(DailyBonusUIHandler, engine::Component)
public:
    // Seven day pictures, day 1 first; each one's first child marks it as today.
    std::vector<engine::Handle<engine::ui::Image>> _TodayButton;
    engine::Handle<engine::ui::Text> _ClaimBonusTimer;
    engine::WallClock::TimePoint _today{};
    engine::WallClock::TimePoint _NextClaimDay{};

    void Start() override;

    // Pays today's step once, then closes the pop-up.
    void OnClaimClick();
    // Refreshes the top bar and presses "Close" on the menu.
    void OnCloseClick();

    // The index of the highlighted picture for streak day `day`: min(day, 7) - 1, never below 0.
    static int HighlightIndex(int day);
};
