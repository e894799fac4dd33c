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

using SV = StaticVariables;

HC_DEFINE_COMPONENT(DailyBonusUIHandler) {
    t.field("_TodayButton", &DailyBonusUIHandler::_TodayButton);
    t.field("_ClaimBonusTimer", &DailyBonusUIHandler::_ClaimBonusTimer);
    t.op("OnClaimClick", &DailyBonusUIHandler::OnClaimClick);
    t.op("OnCloseClick", &DailyBonusUIHandler::OnCloseClick);
}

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
    const size_t i = static_cast<size_t>(HighlightIndex(engine::Prefs::GetInt(DailyBonusScript::_dailyBonusDaysCount)));
    if (i < _TodayButton.size())
        if (auto* image = _TodayButton[i].Get()) mark(*image, true);
}

void DailyBonusUIHandler::OnClaimClick() {
    if (DailyBonusScript::CanClaimToday()) {
        int coins = SV::iTotalCoins();
        const int n = engine::Prefs::GetInt(DailyBonusScript::_dailyBonusDaysCount);
        if (const DailyBonusScript::DayReward* r = DailyBonusScript::RewardForDay(n)) {
            coins += r->coins;
            // Bonus lives go straight onto the count: the cap of 10 is the refill's, not the bonus's.
            if (r->lives > 0) SV::iHealth(SV::iHealth() + r->lives);
            if (r->halfPriceUpgrade) SV::isHalfPriceUpgrade = true;
            if (r->halfPricePurchase) SV::isHalfPricePurchase = true;
            if (r->unlimitedSeconds > 0) {
                SV::isUnlimitedLife = true;
                const auto key = r->unlimitedSeconds > 3600 ? HealthPurchaseController::str_Free3Hours
                                                            : HealthPurchaseController::str_Free1Hour;
                DateTimeText::WriteStoredDateTime(key,
                                                  engine::WallClock::Now() + std::chrono::seconds(r->unlimitedSeconds));
            }
        }
        SV::iTotalCoins(coins);
        engine::Prefs::SetInt(DailyBonusScript::_dailyBonusClaimed, 1);
        DailyBonusScript::isDailyBonusAvaliable = false;
    }
    OnCloseClick();
}

void DailyBonusUIHandler::OnCloseClick() {
    if (IMenuController* menu = IMenuController::Instance()) {
        menu->UpdateTopBarScript();
        menu->OnButtonClick("Close");
    } else {
        TopBarScript::RefreshAll();
    }
}
