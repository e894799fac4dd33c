// The claim is paid only while today's bonus is available and unclaimed: the pop-up stays on
// screen while it animates out, and a second tap must not pay the day twice.
#include "menu/DailyBonusUIHandler.h"

#include <algorithm>
#include <chrono>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "menu/DailyBonusScript.h"
#include "meta/MenuSeams.h"
#include "meta/HealthPurchaseController.h"
#include "meta/TopBarScript.h"
#include "state/DateTimeText.h"
#include "state/StaticVariables.h"
#include "state/StoredNumbers.h"

using SV = StaticVariables;

HC_DEFINE_COMPONENT(DailyBonusUIHandler) {
    t.field("_TodayButton", &DailyBonusUIHandler::_TodayButton);
    t.field("_ClaimBonusTimer", &DailyBonusUIHandler::_ClaimBonusTimer);
    t.op("OnClaimClick", &DailyBonusUIHandler::OnClaimClick);
    t.op("OnCloseClick", &DailyBonusUIHandler::OnCloseClick);
}

// Day 3 gives index 2 and day 9 gives 6, the last picture. Day 0 would give -1, which is lifted to
// 0 because Start turns the result into an unsigned index.
int DailyBonusUIHandler::HighlightIndex(int day) {
    const int i = std::min(day, 7) - 1;
    return i < 0 ? 0 : i;
}

void DailyBonusUIHandler::Start() {
    _today = DateTimeText::LocalMidnight(engine::WallClock::Now());
    _NextClaimDay = _today + std::chrono::hours(24);
    auto mark = [](engine::ui::Image& image, bool today) {
        image.setEnabled(today);
        engine::Transform& tr = image.gameObject().transform();
        if (tr.childCount() > 0) tr.GetChild(0)->gameObject().SetActive(today);
    };
    for (auto& h : _TodayButton)
        if (auto* image = h.Get()) mark(*image, false);
    const size_t i = static_cast<size_t>(
        HighlightIndex(stored::ReadInt(DailyBonusScript::_dailyBonusDaysCount, 0, stored::kCount)));
    if (i < _TodayButton.size())
        if (auto* image = _TodayButton[i].Get()) mark(*image, true);
}

void DailyBonusUIHandler::OnClaimClick() {
    if (DailyBonusScript::CanClaimToday()) {
        const int n = stored::ReadInt(DailyBonusScript::_dailyBonusDaysCount, 0, stored::kCount);
        const DailyBonusScript::DayReward* r = DailyBonusScript::RewardForDay(n);
        const auto now = engine::WallClock::Now();
        // The reward and the claimed flag are one commit: a write that fails pays nothing and
        // leaves today's bonus to be claimed, never a flag without its coins or the reverse.
        const bool paid = engine::Prefs::Transact([&] {
            if (r && r->lives > 0) {
                // Bonus lives go straight onto the count: the cap of 10 is the refill's, not the bonus's.
                if (!SV::AddLives(r->lives)) return false;
            }
            if (r && r->unlimitedSeconds > 0) {
                const auto key = r->unlimitedSeconds > 3600 ? HealthPurchaseController::str_Free3Hours
                                                            : HealthPurchaseController::str_Free1Hour;
                if (!DateTimeText::WriteStoredDateTime(key, now + std::chrono::seconds(r->unlimitedSeconds)))
                    return false;
            }
            return SV::AddCoins(r ? r->coins : 0) &&
                   engine::Prefs::SetInt(DailyBonusScript::_dailyBonusClaimed, 1);
        });
        if (paid) {
            if (r && r->halfPriceUpgrade) SV::isHalfPriceUpgrade = true;
            if (r && r->halfPricePurchase) SV::isHalfPricePurchase = true;
            if (r && r->unlimitedSeconds > 0) SV::isUnlimitedLife = true;
            DailyBonusScript::isDailyBonusAvaliable = false;
        }
    }
    OnCloseClick();
}

void DailyBonusUIHandler::OnCloseClick() {
    // The menu acts on "Close" by its current state, so a repeated press while the pop-up is
    // already closing finds None and starts nothing.
    if (IMenuController* menu = IMenuController::Instance()) {
        menu->UpdateTopBarScript();
        menu->OnButtonClick("Close");
    } else {
        TopBarScript::RefreshAll();
    }
}
