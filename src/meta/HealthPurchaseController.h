// Lives: the cost of starting a mission, the refill timer (one life per interval while below
// 10, caught up when the menu loads), the unlimited-life periods, and the lives pop-up.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class HealthPurchaseController : public engine::Component {
    HC_COMPONENT(HealthPurchaseController, engine::Component)
public:
    using TimePoint = engine::WallClock::TimePoint;

    static inline engine::Handle<HealthPurchaseController> Instance;
    // The coin offers' price ink, and the red of a price the player's coins do not reach.
    static inline const engine::Color kPriceInk{0.1f, 0.12f, 0.14f, 1.0f};
    static inline const engine::Color kUnaffordableInk{0.95f, 0.25f, 0.2f, 1.0f};

    // Store keys of the refill timer and the unlimited-life periods.
    static constexpr std::string_view str_EnergyTimer = "UpdateEnergyTimer";
    static constexpr std::string_view str_EnergyTimerStart = "UpdateEnergyTimer_Start";
    static constexpr std::string_view str_Free1Hour = "UpdateEnergyTimer_1hrFree";
    static constexpr std::string_view str_Free3Hours = "UpdateEnergyTimer_3hrFree";
    static constexpr std::string_view str_FreeRefill = "ASSALUT_FREEREFILL";
    static constexpr int kMaxLives = 10;
    // The unlimited-life periods the daily bonus grants (days 6 and 7).
    static constexpr int kFree1HourSeconds = 3600;
    static constexpr int kFree3HoursSeconds = 10800;
    static constexpr int kRefillVideoRewardKey = 5;
    static constexpr int kRefillVideoLives = 2;

    engine::Handle<engine::ui::Text> text_AvaliableHealth_popUp;
    engine::Handle<engine::ui::Text> text_AvaliableHealth_TopBar;
    engine::Handle<engine::ui::Text> text_ReduceIndicator;
    engine::Handle<engine::ui::Text> text_TimerForNextEnergy;
    engine::Handle<engine::ui::Button> btn_WatchVideo;
    engine::Handle<engine::ui::Button> btn_Buy1Energy;
    engine::Handle<engine::ui::Button> btn_Buy5Energy;
    engine::Handle<engine::ui::Button> btn_Buy10Energy;
    engine::Handle<engine::GameObject> obj_FreeRefill;
    std::int32_t iDiffInTimeToCheck = 180;  // [Units: s] refill interval, chosen on wake

    TimePoint _CurrentTime{};                    // when the next life is due
    std::chrono::system_clock::duration _DiffTime{};  // _CurrentTime minus now

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    // Play on the gun selection page: shows the cost on the indicator and takes it. False (and
    // nothing taken) when the player has too few lives.
    bool onPlayFromCharacterSelection();
    // Takes lives; free while an unlimited period runs. False when there are too few.
    bool reduceVal(int ValToReduce);
    // Adds lives up to 10 (a player already above 9 gets none); stops the timer above 9.
    void increaseVal(int ValToIncrease);
    // The next life is due one interval from now.
    void SetTimerPrefsValues();
    void CheckForUnlimitedTimer();
    void UpdateText();
    void OnOpeningEnergyPurchasePopUp();
    void OnButtonClick(std::string buttonID);
    // A lives video watched to the end (reward key 5): 2 lives and the refill-video counter.
    void GiveRefillVideoReward();

    // Lives the start of mission `level` costs when `unlocked` is the highest open mission.
    static int GetLevelCost(int level, int unlocked);
    // Seconds between two lives for the player's progress.
    static int RefillIntervalFor(int unlockedLevel);
    // The countdown as the pop-up shows it: whole seconds rounded up, "MM:SS".
    static std::string FormatCountdown(std::chrono::system_clock::duration remaining);

private:
    bool TimerRuns() const;
    void StartTimer();
    void StopTimer();
    void ReloadDueTime();
    void ClampDueTime();
    void CheckUnlimitedKey(std::string_view key, std::chrono::seconds longest);
    std::string shownCountdown_;
};
