// The achievements' conditions, in list order, and the check that marks them reached.
#include "meta/AchievmentsHandler.h"

#include "engine/prefs/Prefs.h"
#include "meta/TopBarScript.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

using Goal = AchievmentsHandler::Goal;

// A row's place is its achievement number: row n - 1 belongs to achievement n, and the claim state
// is stored under that number. Inserting or moving a row would tie states already saved to other
// conditions. Several rows share one counter as rising tiers, such as str_Kill at 10, 75 and 250,
// so reaching a tier must leave the counter as it is.
const std::array<AchievmentsHandler::Condition, 25> AchievmentsHandler::kConditions = {{
    {Goal::Counter, str_Kill, 10},           // 1
    {Goal::Counter, str_HeadShot, 5},        // 2
    {Goal::Counter, str_RefillVideo, 1},     // 3
    {Goal::Counter, str_Drone, 3},           // 4
    {Goal::Counter, str_Jeep, 1},            // 5
    {Goal::Counter, str_HeadShot, 25},       // 6
    {Goal::UnlockedLevel, {}, 16},           // 7
    {Goal::Counter, str_Chopper, 1},         // 8
    {Goal::Counter, str_Kill, 75},           // 9
    {Goal::Counter, str_HeadShot, 100},      // 10
    {Goal::Counter, str_Drone, 30},          // 11
    {Goal::Counter, str_Jeep, 10},           // 12
    {Goal::Counter, str_3Star, 10},          // 13
    {Goal::Counter, str_Chopper, 5},         // 14
    {Goal::Counter, str_RefillVideo, 10},    // 15
    {Goal::UnlockedLevel, {}, 36},           // 16
    {Goal::Counter, str_Drone, 90},          // 17
    {Goal::Counter, str_Kill, 250},          // 18
    {Goal::Counter, str_Jeep, 25},           // 19
    {Goal::Counter, str_3Star, 30},          // 20
    {Goal::AllAssaultGuns, {}, 0},           // 21
    {Goal::Counter, str_Chopper, 15},        // 22
    {Goal::Counter, str_RefillVideo, 50},    // 23
    {Goal::UnlockedLevel, {}, 54},           // 24
    {Goal::Counter, str_3Star, 50},          // 25
}};

HC_DEFINE_COMPONENT(AchievmentsHandler) {
    t.op("CheckForAchievements", &AchievmentsHandler::CheckForAchievements);
}

namespace {

// Every enemy death counts towards the kill achievements wherever the mission is played; the
// achievements are checked at once only where the achievements page lives.
bool CountKill(const MissionEventData& e) {
    if (e.event != MissionEvent::EnemyDied) return false;
    // The new count is stored before the check below, because the check reads counters back from
    // the store.
    engine::Prefs::SetInt(AchievmentsHandler::str_Kill,
                          engine::Prefs::GetInt(AchievmentsHandler::str_Kill) + 1);
    // With no handler in the scene the kill is still stored. A later check catches up, since
    // conditions test for "at least": a count that went from 9 to 12 unchecked still meets the
    // threshold of 10.
    if (AchievmentsHandler* achievements = AchievmentsHandler::Instance.Get())
        achievements->CheckForAchievements();
    return true;
}
// Initialising this constant is what registers the listener, before any scene needs it. Nothing
// reads the value, but removing it would stop kills being counted.
[[maybe_unused]] const bool kCountsKills = mission_events::AddStaticListener(&CountKill);

// Every jeep and truck destroyed counts, however it went: by a rocket or by its gunner's death.
bool CountVehicle(const MissionEventData& e) {
    if (e.event != MissionEvent::VehicleDestroyed) return false;
    engine::Prefs::SetInt(AchievmentsHandler::str_Jeep,
                          engine::Prefs::GetInt(AchievmentsHandler::str_Jeep) + 1);
    if (AchievmentsHandler* achievements = AchievmentsHandler::Instance.Get())
        achievements->CheckForAchievements();
    return true;
}
[[maybe_unused]] const bool kCountsVehicles = mission_events::AddStaticListener(&CountVehicle);

}  // namespace

void AchievmentsHandler::Awake() {
    Instance = this;
}

void AchievmentsHandler::OnDestroy() {
    // Clears the handle only if it still points here, so a handler that woke later keeps its
    // registration when the older one goes.
    if (Instance.Get() == this) Instance.Reset();
}

void AchievmentsHandler::CheckForAchievements() {
    Check();
}

bool AchievmentsHandler::IsConditionMet(int number) {
    // Guards the index below: 0 would turn into a huge size_t, and Check takes its upper bound
    // from a separate constant, not from the array's size.
    if (number < 1 || number > static_cast<int>(kConditions.size())) return false;
    const Condition& c = kConditions[static_cast<size_t>(number - 1)];
    switch (c.goal) {
        case Goal::Counter:
            // With 30 stored for str_Drone, achievements 4 (3) and 11 (30) hold while 17 (90) does
            // not.
            return engine::Prefs::GetInt(c.counter) >= c.atLeast;
        case Goal::UnlockedLevel:
            return StaticVariables::iUnlockedLevel() >= c.atLeast;
        case Goal::AllAssaultGuns:
            // Guns are numbered from 1, and the first one not owned settles the answer; atLeast
            // plays no part here.
            for (int gun = 1; gun <= StaticVariables::i_AssaultGunCount; ++gun)
                if (!StaticVariables::IsGunOwned(eLEVEL_GUN_STATE::Assault, gun)) return false;
            return true;
    }
    return false;
}

void AchievmentsHandler::Check() {
    for (int n = 1; n <= StaticVariables::i_TotalAchievements; ++n) {
        // ReachAchievement writes only when the state key is absent, so each is counted once.
        if (IsConditionMet(n)) StaticVariables::ReachAchievement(n);
    }
    // Runs once after the loop, even when nothing new was reached, so the bars read the final
    // states.
    TopBarScript::RefreshAll();
}

void AchievmentsHandler::RaiseCounter(std::string_view key) {
    engine::Prefs::SetInt(key, engine::Prefs::GetInt(key) + 1);
    Check();
}
