// The seven-day ladder: decides, each time it wakes, whether today's bonus can be claimed and
// which day of the streak it is.
#pragma once

#include <array>
#include <string_view>

#include "engine/runtime/Component.h"

class DailyBonusScript : public engine::Component {
    HC_COMPONENT(DailyBonusScript, engine::Component)
public:
    // Store keys: the day availability was last decided (a local midnight as date-time text),
    // the streak day (1 and up), and 1 once today's bonus was claimed.
    static constexpr std::string_view _dailyBonusStrin = "CheckDailyBonus";
    static constexpr std::string_view _dailyBonusDaysCount = "CheckDailyBonusDays";
    static constexpr std::string_view _dailyBonusClaimed = "IsDailyBonusClaimed";

    // The bonus can be claimed now (process-wide, decided on every wake).
    static inline bool isDailyBonusAvaliable = false;
    // Today's bonus is available and not yet claimed: what the menu offers and a claim pays.
    static bool CanClaimToday();

    // What each streak day pays; days 7 and later pay the last entry.
    struct DayReward {
        int coins;
        int lives;
        bool halfPriceUpgrade;
        bool halfPricePurchase;
        int unlimitedSeconds;  // 0: none
    };
    static constexpr std::array<DayReward, 7> kRewards = {{
        {1500, 0, false, false, 0},
        {2000, 2, false, false, 0},
        {3500, 5, false, false, 0},
        {0, 0, true, false, 0},
        {0, 0, false, true, 0},
        {10000, 0, false, false, 3600},
        {50000, 0, false, false, 10800},
    }};
    // The reward of streak day `day` (1 and up); null for day 0 or below.
    static const DayReward* RewardForDay(int day);

    void Awake() override;

    // The decision itself, against the wall clock's now.
    static void DecideAvailability();

private:
    static void ClearFlags();
};
