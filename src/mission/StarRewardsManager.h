// The star tracker: loads the selected mission's three star conditions, counts what they
// depend on during play, and keeps three one-line texts with a completed mark up to date.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/TypeRegistry.h"
#include "state/MissionEvents.h"

// The kinds of star condition; numbers are what the records store.
enum class e_3STAR_CONDITIONS : std::int32_t {
    None = 0,
    CompleteLevel = 1,
    HeadShots = 2,
    TimeToComplete = 3,
    HealthPercentage = 4,
    BulletsCount = 5,
    Accuracy = 6,
    KillEnemiesCount = 7,
    DontHarmCivilian = 8,
    NoRetry = 9,
};
std::string_view ToString(e_3STAR_CONDITIONS condition);
std::optional<e_3STAR_CONDITIONS> StarConditionFromName(std::string_view name);

// One mission's conditions and targets (designer data; index = mission - 1).
struct StarDataForLevels {
    e_3STAR_CONDITIONS Star1Condition = e_3STAR_CONDITIONS::None;
    e_3STAR_CONDITIONS Star2Condition = e_3STAR_CONDITIONS::None;
    e_3STAR_CONDITIONS Star3Condition = e_3STAR_CONDITIONS::None;
    std::string str_CompleteLevelDescription;
    std::int32_t i_TargetHeadShot = 0;
    std::int32_t i_TargetTimeInSec = 0;
    std::int32_t i_TargetHealthInPercentage = 0;
    std::int32_t i_TargetBulletCount = 0;
    std::int32_t i_TargetAccuracyInPercentage = 0;
    std::int32_t i_TargetEnemiesToKill = 0;

    static void Describe(engine::StructBuilder<StarDataForLevels>& s);
};

// One display slot: the condition's line and whether it is met now.
struct MissionTextControl {
    std::string str_Mission;
    bool isCompleted = false;
};

// It counts hits, kills, head shots and shots as the mission seam reports them.
class StarRewardsManager : public engine::Component, public MissionListener {
    HC_COMPONENT(StarRewardsManager, engine::Component)
public:
    // The tracker; a later tracker that wakes replaces it.
    static inline engine::Handle<StarRewardsManager> Instance;

    // The 55 records. Left empty in the scene, they are read from str_StarRecordsFile.
    std::vector<StarDataForLevels> StarsData;
    // Under the content folder; read when the tracker wakes with no records of its own.
    std::string str_StarRecordsFile = "data/star_records.json";

    std::array<MissionTextControl, 3> _MissionCompletedStatus{};

    std::int32_t iHeadTargetShotCount = 0;
    std::int32_t iBulletShootTargetCount = 0;
    std::int32_t iKillEnemyTargetCount = 0;
    std::int32_t iTargetAccuracyPercentage = 0;
    std::int32_t iTargetHealth = 0;
    std::int32_t iTargetTimeInSec = 0;
    std::string strCompleteLevel;

    std::int32_t iHeadShotCount = 0;
    std::int32_t iBulletShootCount = 0;
    std::int32_t iKillEnemyCount = 0;
    std::int32_t iBulletHitEnemyCount = 0;
    float _fTargetTime = 0.0f;  // [Units: s] left of the time condition
    float AccuracyVal = 0.0f;   // hits / bullets [Limit: 0..1]

    bool isCompleteLevel = false;
    bool isHeadShotTargetAvaliable = false;
    bool isTargetTime = false;
    bool isTargetHealth = false;
    bool isBulletCountTargetAvaliable = false;
    bool isTargetAccuracy = false;
    bool isTargetEnemysToKill = false;
    bool isDontHarmCivilians = false;
    bool isNoRetryLevel = false;
    bool isLevelCompleteDone = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool OnMissionEvent(const MissionEventData& e) override;

    // What the gun page does when a mission is started without the menu (--mission, tests):
    // the tracker, created if there is none, with the selected mission's conditions loaded.
    static StarRewardsManager& ForSelectedLevel();

    // Loads the selected mission's conditions and clears every counter (gun selection page).
    virtual void ResetData();
    // Recomputes the accuracy and rebuilds the three slots.
    virtual void SetUIValues();

    virtual void OnHeadShot();
    virtual void OnBulletReduce();
    virtual void OnKillEnemy();
    virtual void OnBulletHitEnemy();
    virtual void OnHealthReduce();
    // Before the completion page: the mission counts as completed for its conditions.
    virtual void OnLevelComplete();

    // Slots whose condition is met now (0 to 3).
    int CompletedSlotCount() const;

    // Reads a records file, named relative to the content folder ("data/star_records.json";
    // an absolute path or one with ".." is refused): {"records": [ {"mission": 1,
    // "Star1Condition": "CompleteLevel", ...}, ... ]} with one record per mission 1..55 in
    // order. Conditions are written by name. On any problem returns nullopt and puts a
    // message naming the file and the JSON path in `error`.
    static std::optional<std::vector<StarDataForLevels>> ReadRecords(std::string_view file,
                                                                     std::string* error);
    // The same from a text (tests); `fileName` only names it in messages.
    static std::optional<std::vector<StarDataForLevels>> ParseRecords(std::string_view text,
                                                                      std::string_view fileName,
                                                                      std::string* error);
};
