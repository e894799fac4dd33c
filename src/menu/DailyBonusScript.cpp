// Day gaps are counted in calendar days of the local zone: two local midnights are 23 or 25
// hours apart across a summer-time switch, so dividing by 24 hours would miscount that night.
#include "menu/DailyBonusScript.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/WallClock.h"
#include "state/DateTimeText.h"
#include "state/StaticVariables.h"
#include "state/StoredNumbers.h"

HC_DEFINE_COMPONENT(DailyBonusScript) {}

const DailyBonusScript::DayReward* DailyBonusScript::RewardForDay(int day) {
    if (day <= 0) return nullptr;
    return &kRewards[static_cast<size_t>(std::min(day, static_cast<int>(kRewards.size())) - 1)];
}

bool DailyBonusScript::CanClaimToday() {
    return isDailyBonusAvaliable && engine::Prefs::GetInt(_dailyBonusClaimed) == 0;
}

void DailyBonusScript::Awake() {
    DecideAvailability();
}

void DailyBonusScript::ClearFlags() {
    StaticVariables::isHalfPricePurchase = false;
    StaticVariables::isHalfPriceUpgrade = false;
    StaticVariables::isUnlimitedLife = false;
}

void DailyBonusScript::DecideAvailability() {
    const auto now = engine::WallClock::Now();
    if (!engine::Prefs::HasKey(_dailyBonusStrin)) {
        ClearFlags();
        isDailyBonusAvaliable = true;
        DateTimeText::WriteStoredDate(_dailyBonusStrin, now);
        engine::Prefs::SetInt(_dailyBonusDaysCount, 1);
        engine::Prefs::SetInt(_dailyBonusClaimed, 0);
        return;
    }
    // A stored day the store cannot read back (warned about once by the reader) is taken as
    // today: the streak day and the claimed flag stand, so a damaged text neither resets the
    // ladder nor pays a second bonus on a day already claimed.
    const auto stored = DateTimeText::ReadStoredDateTime(_dailyBonusStrin).value_or(now);
    const int d = DateTimeText::LocalDaysBetween(stored, now);
    int n = stored::ReadInt(_dailyBonusDaysCount, 0, stored::kCount);
    const bool claimed = engine::Prefs::GetInt(_dailyBonusClaimed) == 1;

    if (d == 1 && claimed) {
        ClearFlags();
        isDailyBonusAvaliable = true;
        engine::Prefs::SetInt(_dailyBonusClaimed, 0);
        n = stored::Add(n, 1);
    } else if (d <= 0) {
        isDailyBonusAvaliable = !claimed;
        if (isDailyBonusAvaliable) ClearFlags();
    } else {
        engine::Prefs::SetInt(_dailyBonusClaimed, 0);
        ClearFlags();
        n = 1;
        isDailyBonusAvaliable = true;
    }
    // A streak day below 1 only comes from a damaged store (it reads as 0); it would pay
    // nothing, so the ladder restarts at day 1 instead.
    if (isDailyBonusAvaliable && n < 1) n = 1;
    DateTimeText::WriteStoredDate(_dailyBonusStrin, now);
    engine::Prefs::SetInt(_dailyBonusDaysCount, n);
}
