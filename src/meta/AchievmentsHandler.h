// The achievements check: after every gameplay event that raises a counter, every newly
// reached achievement of the 25 becomes claimable, once.
#pragma once

#include <array>
#include <string_view>

#include "engine/runtime/Component.h"

class AchievmentsHandler : public engine::Component {
    HC_COMPONENT(AchievmentsHandler, engine::Component)
public:
    static inline engine::Handle<AchievmentsHandler> Instance;

    // The persisted counters ("Ach_" keys), each raised by 1 per event.
    static constexpr std::string_view str_Kill = "Ach_Kill";
    static constexpr std::string_view str_HeadShot = "Ach_HeadShot";
    static constexpr std::string_view str_RefillVideo = "Ach_RefillVideo";
    static constexpr std::string_view str_Drone = "Ach_Drone";
    static constexpr std::string_view str_Jeep = "Ach_Jeep";
    static constexpr std::string_view str_Chopper = "Ach_Chopper";
    static constexpr std::string_view str_3Star = "Ach_3Star";

    // What achievement n (index n - 1) asks for.
    enum class Goal { Counter, UnlockedLevel, AllAssaultGuns };
    struct Condition {
        Goal goal;
        std::string_view counter;  // Goal::Counter only
        int atLeast;
    };
    static const std::array<Condition, 25> kConditions;

    void Awake() override;
    void OnDestroy() override;

    // Tests the 25 conditions in order; each that holds and was never reached becomes reached
    // (state 1, counted in "CompletedAchievements"). Then refreshes the scene's top bars.
    void CheckForAchievements();
    // The same check without a component: counters can rise in scenes that have none.
    static void Check();
    // Whether achievement `number` (1..25) holds by the stored counters and progress now.
    static bool IsConditionMet(int number);
    // Adds 1 to the counter under `key` and runs the check.
    static void RaiseCounter(std::string_view key);
    // The counter `key` plus one, as stored next: read through the clamping reader, held at
    // the top rather than wrapped.
    static int CounterAfterOneMore(std::string_view key);
};
