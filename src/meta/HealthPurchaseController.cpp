// Lives and their refill timer. The due time of the next life lives in the store, so a
// refill keeps counting while the game is closed and is caught up when the menu loads.
#include "meta/HealthPurchaseController.h"

#include <fmt/format.h>

#include <algorithm>

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "meta/MenuSeams.h"
#include "meta/AchievmentsHandler.h"
#include "state/DateTimeText.h"
#include "state/StaticVariables.h"
#include "state/StoredNumbers.h"

using SV = StaticVariables;
using std::chrono::seconds;

HC_DEFINE_COMPONENT(HealthPurchaseController) {
    t.field("text_AvaliableHealth_popUp", &HealthPurchaseController::text_AvaliableHealth_popUp);
    t.field("text_AvaliableHealth_TopBar", &HealthPurchaseController::text_AvaliableHealth_TopBar);
    t.field("text_ReduceIndicator", &HealthPurchaseController::text_ReduceIndicator);
    t.field("text_TimerForNextEnergy", &HealthPurchaseController::text_TimerForNextEnergy);
    t.field("btn_WatchVideo", &HealthPurchaseController::btn_WatchVideo);
    t.field("btn_Buy1Energy", &HealthPurchaseController::btn_Buy1Energy);
    t.field("btn_Buy5Energy", &HealthPurchaseController::btn_Buy5Energy);
    t.field("btn_Buy10Energy", &HealthPurchaseController::btn_Buy10Energy);
    t.field("obj_FreeRefill", &HealthPurchaseController::obj_FreeRefill);
    t.field("iDiffInTimeToCheck", &HealthPurchaseController::iDiffInTimeToCheck);
    t.op("onPlayFromCharacterSelection", &HealthPurchaseController::onPlayFromCharacterSelection);
    t.op("reduceVal", &HealthPurchaseController::reduceVal);
    t.op("increaseVal", &HealthPurchaseController::increaseVal);
    t.op("SetTimerPrefsValues", &HealthPurchaseController::SetTimerPrefsValues);
    t.op("UpdateText", &HealthPurchaseController::UpdateText);
    t.op("OnOpeningEnergyPurchasePopUp", &HealthPurchaseController::OnOpeningEnergyPurchasePopUp);
    t.op("OnButtonClick", &HealthPurchaseController::OnButtonClick);
    t.op("GiveRefillVideoReward", &HealthPurchaseController::GiveRefillVideoReward);
}

namespace {
HealthPurchaseController::TimePoint Now() {
    return engine::WallClock::Now();
}

// An offer the player cannot take is shown at half strength and does not react.
void SetOffer(const engine::Handle<engine::ui::Button>& handle, bool available) {
    engine::ui::Button* b = handle.Get();
    if (!b) return;
    b->interactable = available;
    if (engine::ui::Graphic* g = b->graphic()) g->color.a = available ? 1.0f : 0.5f;
}

// An offer the player may take but cannot pay for yet: the button stays (a tap opens the coin
// shop), greyed, with its price in red, so it never reads as buyable.
void MarkAffordable(const engine::Handle<engine::ui::Button>& handle, bool affordable) {
    engine::ui::Button* b = handle.Get();
    if (!b) return;
    if (engine::ui::Graphic* g = b->graphic()) {
        const float alpha = g->color.a;
        g->color = affordable ? engine::Color(1.0f) : engine::Color(0.5f, 0.5f, 0.52f, 1.0f);
        g->color.a = alpha;
    }
    if (engine::Transform* price = b->gameObject().transform().Find("Price"))
        if (auto* text = price->gameObject().GetComponent<engine::ui::Text>())
            text->color = affordable ? HealthPurchaseController::kPriceInk
                                     : HealthPurchaseController::kUnaffordableInk;
}

void SetText(const engine::Handle<engine::ui::Text>& handle, std::string value) {
    if (engine::ui::Text* t = handle.Get()) t->text = std::move(value);
}
}  // namespace

int HealthPurchaseController::GetLevelCost(int level, int unlocked) {
    if (level <= 10) return 1;
    if (level <= 35) return level < unlocked ? 1 : 2;
    return level < unlocked ? 2 : 3;
}

int HealthPurchaseController::RefillIntervalFor(int unlockedLevel) {
    if (unlockedLevel <= 15) return 180;
    if (unlockedLevel <= 35) return 420;
    return 600;
}

std::string HealthPurchaseController::FormatCountdown(std::chrono::system_clock::duration remaining) {
    long long s = std::chrono::ceil<seconds>(remaining).count();
    if (s < 0) s = 0;
    return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

void HealthPurchaseController::Awake() {
    Instance = this;
    iDiffInTimeToCheck = RefillIntervalFor(SV::iUnlockedLevel());

    // First run, or a due time the store cannot read back (already warned about): the refill
    // starts afresh from now. Below 10 lives the timer runs, so a damaged text never leaves a
    // player waiting for a life that is never due; no life is handed out for it either.
    if (!DateTimeText::ReadStoredDateTime(str_EnergyTimer)) {
        if (SV::iHealth() < kMaxLives) {
            StartTimer();
        } else {
            DateTimeText::WriteStoredDateTime(str_EnergyTimer, Now());
            engine::Prefs::SetInt(str_EnergyTimerStart, 0);
        }
    }
    ReloadDueTime();
    ClampDueTime();

    // Catch up on the lives that fell due while the menu was not loaded.
    const TimePoint now = Now();
    if (TimerRuns() && now > _CurrentTime) {
        const long long s = std::chrono::duration_cast<seconds>(now - _CurrentTime).count();
        const long long interval = std::max(1, iDiffInTimeToCheck);
        const long long n = s / interval;
        const long long r = s % interval;
        // One life per interval, at most up to 10, then the timer stops: worked out here and
        // written once, so a long absence (or a damaged store) costs a few writes, not one per
        // life owed.
        if (n > 0) increaseVal(static_cast<int>(std::min<long long>(n, kMaxLives)));
        const TimePoint due = now + seconds(r);
        DateTimeText::WriteStoredDateTime(str_EnergyTimer, due);
        _CurrentTime = std::chrono::floor<seconds>(due);
    }
    UpdateText();
}

void HealthPurchaseController::OnEnable() {
    if (!Instance) Instance = this;
    ReloadDueTime();
}

void HealthPurchaseController::OnDestroy() {
    if (Instance.Get() == this) Instance.Reset();
}

void HealthPurchaseController::Update() {
    if (TimerRuns()) {
        ClampDueTime();
        _DiffTime = _CurrentTime - Now();
        std::string countdown = FormatCountdown(_DiffTime);
        if (countdown != shownCountdown_) {
            shownCountdown_ = countdown;
            SetText(text_TimerForNextEnergy, std::move(countdown));
        }
        if (_DiffTime <= std::chrono::system_clock::duration::zero()) {
            SetTimerPrefsValues();
            increaseVal(1);
        }
    } else if (shownCountdown_ != "Full") {
        shownCountdown_ = "Full";
        SetText(text_TimerForNextEnergy, shownCountdown_);
    }
    CheckForUnlimitedTimer();
}

bool HealthPurchaseController::TimerRuns() const {
    return engine::Prefs::GetInt(str_EnergyTimerStart) == 1;
}

void HealthPurchaseController::StartTimer() {
    engine::Prefs::SetInt(str_EnergyTimerStart, 1);
    SetTimerPrefsValues();
}

void HealthPurchaseController::StopTimer() {
    engine::Prefs::SetInt(str_EnergyTimerStart, 0);
}

void HealthPurchaseController::ReloadDueTime() {
    if (auto stored = DateTimeText::ReadStoredDateTime(str_EnergyTimer)) _CurrentTime = *stored;
}

// A clock set back would push the next life further away than one interval (a day back: a
// day's wait). The next life is never due later than one interval from now.
void HealthPurchaseController::ClampDueTime() {
    if (!TimerRuns()) return;
    if (_CurrentTime - Now() > seconds(iDiffInTimeToCheck)) SetTimerPrefsValues();
}

void HealthPurchaseController::SetTimerPrefsValues() {
    const TimePoint due = Now() + seconds(iDiffInTimeToCheck);
    DateTimeText::WriteStoredDateTime(str_EnergyTimer, due);
    _CurrentTime = std::chrono::floor<seconds>(due);  // what the store reads back
}

bool HealthPurchaseController::onPlayFromCharacterSelection() {
    const int cost = GetLevelCost(SV::iSelectedLevel(), SV::iUnlockedLevel());
    SetText(text_ReduceIndicator, "-" + std::to_string(cost));
    return reduceVal(cost);
}

bool HealthPurchaseController::reduceVal(int ValToReduce) {
    if (SV::isUnlimitedLife) return true;
    const int lives = SV::iHealth();
    if (ValToReduce < 0 || lives < ValToReduce) return false;
    if (!SV::iHealth(lives - ValToReduce)) return false;  // not charged, so not started either
    if (!TimerRuns() && lives - ValToReduce <= kMaxLives - 1) StartTimer();
    UpdateText();
    return true;
}

void HealthPurchaseController::increaseVal(int ValToIncrease) {
    const int lives = SV::iHealth();
    if (lives <= kMaxLives - 1) SV::iHealth(std::min(stored::Add(lives, ValToIncrease), kMaxLives));
    if (SV::iHealth() > kMaxLives - 1) StopTimer();
    OnOpeningEnergyPurchasePopUp();
}

void HealthPurchaseController::CheckForUnlimitedTimer() {
    CheckUnlimitedKey(str_Free1Hour, seconds(kFree1HourSeconds));
    CheckUnlimitedKey(str_Free3Hours, seconds(kFree3HoursSeconds));
}

// An end time the store cannot read is taken as passed: the period ends rather than running
// for ever, and the key goes, so the warning is given once. An end time further ahead than
// the bonus ever grants (the clock was set back after it was written: a year back left a
// year of free missions) is cut to the whole period from now and stored so.
void HealthPurchaseController::CheckUnlimitedKey(std::string_view key, seconds longest) {
    if (!engine::Prefs::HasKey(key)) return;
    auto end = DateTimeText::ReadStoredDateTime(key);
    const TimePoint now = Now();
    if (end && *end - now > longest) {
        engine::LogWarning("\"{}\" ends at {}, further ahead than its {} s; it now ends at {}", key,
                           DateTimeText::Format(*end), longest.count(), DateTimeText::Format(now + longest));
        end = now + longest;
        DateTimeText::WriteStoredDateTime(key, *end);
    }
    if (end && *end > now) {
        SV::isUnlimitedLife = true;
    } else {
        engine::Prefs::DeleteKey(key);
        SV::isUnlimitedLife = false;
    }
}

void HealthPurchaseController::UpdateText() {
    const std::string lives = std::to_string(SV::iHealth()) + "/10";
    SetText(text_AvaliableHealth_popUp, lives);
    SetText(text_AvaliableHealth_TopBar, lives);
}

void HealthPurchaseController::OnOpeningEnergyPurchasePopUp() {
    UpdateText();
    for (auto* b : {&btn_WatchVideo, &btn_Buy1Energy, &btn_Buy5Energy, &btn_Buy10Energy}) SetOffer(*b, false);
    const int lives = SV::iHealth();
    if (engine::GameObject* free = obj_FreeRefill.Get())
        free->SetActive(!engine::Prefs::HasKey(str_FreeRefill) && lives <= kMaxLives - 1);
    if (lives <= 9) SetOffer(btn_Buy1Energy, true);
    if (lives <= 8) SetOffer(btn_WatchVideo, true);
    if (lives <= 5) SetOffer(btn_Buy5Energy, true);
    if (lives == 0) SetOffer(btn_Buy10Energy, true);
    const int coins = SV::iTotalCoins();
    MarkAffordable(btn_Buy1Energy, coins >= SV::_iBuy1LivesCost);
    MarkAffordable(btn_Buy5Energy, coins >= SV::_iBuy5LivesCost);
    MarkAffordable(btn_Buy10Energy, coins >= SV::_iBuy10LivesCost);
}

void HealthPurchaseController::OnButtonClick(std::string buttonID) {
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
    if (SV::mPopUpState != ePOPUP_STATE::HealthPurchase) return;

    struct Offer {
        std::string_view name;
        int price;
        int lives;
    };
    static constexpr Offer kOffers[] = {{"Buy1", SV::_iBuy1LivesCost, 1},
                                        {"Buy5", SV::_iBuy5LivesCost, 5},
                                        {"Buy10", SV::_iBuy10LivesCost, 10}};
    if (buttonID == "Video") {
        if (IRewardedAds* ads = IRewardedAds::Instance())
            ads->ShowRewardedVideo(kRefillVideoRewardKey, IRewardedAds::kVideoAd);
    } else if (buttonID == "FreeRefill") {
        // Once per player: a press that slips through after the offer was used pays nothing.
        // The mark and the lives are one commit, so a failed write never uses up the offer
        // without paying it.
        if (!engine::Prefs::HasKey(str_FreeRefill)) {
            engine::Prefs::Transact([this] {
                if (!engine::Prefs::SetInt(str_FreeRefill, 1)) return false;
                const int missing = kMaxLives - SV::iHealth();
                if (missing > 0) increaseVal(missing);
                return true;
            });
        }
    } else {
        for (const Offer& o : kOffers) {
            if (buttonID != o.name) continue;
            const int coins = SV::iTotalCoins();
            if (coins < o.price) {
                if (IMenuController* menu = IMenuController::Instance()) menu->OnButtonClick("Shop");
            } else {
                // The price and the lives are one commit: no coins go without the lives.
                engine::Prefs::Transact([&] {
                    if (!SV::iTotalCoins(coins - o.price)) return false;
                    increaseVal(o.lives);
                    return true;
                });
            }
            break;
        }
    }
    OnOpeningEnergyPurchasePopUp();
}

void HealthPurchaseController::GiveRefillVideoReward() {
    increaseVal(kRefillVideoLives);
    AchievmentsHandler::RaiseCounter(AchievmentsHandler::str_RefillVideo);
}
