// The star tracker: records, counters and the three condition lines.
// The lines are rebuilt on every report so every reader (HUD list, pause page, completion page)
// shows the same thing at the same moment.
#include "mission/StarRewardsManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/ContentFile.h"
#include "meta/AchievmentsHandler.h"
#include "mission/GameTimerHandler.h"
#include "mission/InGameUIManager.h"
#include "state/StaticVariables.h"

namespace {

using Json = nlohmann::json;
using SV = StaticVariables;

// A name's position is its enumerator's number, since both conversions below cast between index
// and enum. A new condition must therefore take the same place here as in the enum.
constexpr std::array<std::string_view, 10> kConditionNames = {
    "None",         "CompleteLevel", "HeadShots",        "TimeToComplete",   "HealthPercentage",
    "BulletsCount", "Accuracy",      "KillEnemiesCount", "DontHarmCivilian", "NoRetry"};

}  // namespace

// The range check covers values cast from outside the table, such as -1 or 10, which would
// otherwise index past the array.
std::string_view ToString(e_3STAR_CONDITIONS condition) {
    const auto n = static_cast<std::int32_t>(condition);
    if (n < 0 || n >= static_cast<std::int32_t>(kConditionNames.size())) return "Unknown";
    return kConditionNames[static_cast<size_t>(n)];
}

// The match is exact, including case, and "None" is a valid name, so a record may leave a star
// without a condition.
std::optional<e_3STAR_CONDITIONS> StarConditionFromName(std::string_view name) {
    for (size_t i = 0; i < kConditionNames.size(); ++i)
        if (kConditionNames[i] == name) return static_cast<e_3STAR_CONDITIONS>(i);
    return std::nullopt;
}

// ParseRecords has its own list of the same field names; a field added here is refused in the
// records file until it is added there too.
void StarDataForLevels::Describe(engine::StructBuilder<StarDataForLevels>& s) {
    s.field("Star1Condition", &StarDataForLevels::Star1Condition)
        .field("Star2Condition", &StarDataForLevels::Star2Condition)
        .field("Star3Condition", &StarDataForLevels::Star3Condition)
        .field("str_CompleteLevelDescription", &StarDataForLevels::str_CompleteLevelDescription)
        .field("i_TargetHeadShot", &StarDataForLevels::i_TargetHeadShot)
        .field("i_TargetTimeInSec", &StarDataForLevels::i_TargetTimeInSec)
        .field("i_TargetHealthInPercentage", &StarDataForLevels::i_TargetHealthInPercentage)
        .field("i_TargetBulletCount", &StarDataForLevels::i_TargetBulletCount)
        .field("i_TargetAccuracyInPercentage", &StarDataForLevels::i_TargetAccuracyInPercentage)
        .field("i_TargetEnemiesToKill", &StarDataForLevels::i_TargetEnemiesToKill);
}

HC_DEFINE_COMPONENT(StarRewardsManager) {
    t.field("StarsData", &StarRewardsManager::StarsData);
    t.field("str_StarRecordsFile", &StarRewardsManager::str_StarRecordsFile);
    t.op("ResetData", &StarRewardsManager::ResetData);
    t.op("SetUIValues", &StarRewardsManager::SetUIValues);
    t.op("OnHeadShot", &StarRewardsManager::OnHeadShot);
    t.op("OnBulletReduce", &StarRewardsManager::OnBulletReduce);
    t.op("OnKillEnemy", &StarRewardsManager::OnKillEnemy);
    t.op("OnBulletHitEnemy", &StarRewardsManager::OnBulletHitEnemy);
    t.op("OnHealthReduce", &StarRewardsManager::OnHealthReduce);
    t.op("OnLevelComplete", &StarRewardsManager::OnLevelComplete);
}

void StarRewardsManager::Awake() {
    // Every menu visit wakes the menu's tracker again and each survives scene changes, so the
    // one it replaces would pile up unreachable: it goes (the component, not its object).
    if (StarRewardsManager* older = Instance.Get(); older && older != this) engine::Destroy(older);
    Instance = this;
    // Loaded in the menu when the gun page opens, read in the mission scene. Only a tracker
    // with a root object of its own is carried over: carrying a shared object would drag the
    // scene's other managers (outcome, timer, factory) into every later scene.
    if (gameObject().transform().parent() == nullptr &&
        gameObject().transform().childCount() == 0 && gameObject().components().size() == 1)
        gameObject().DontDestroyOnLoad();
}

void StarRewardsManager::OnEnable() {
    mission_events::Subscribe(this);
}

// Subscribe was given this object's plain pointer, so it has to be withdrawn before the component
// goes away.
void StarRewardsManager::OnDisable() {
    mission_events::Unsubscribe(this);
}

// Health loss and mission completion have no case here; OnHealthReduce and OnLevelComplete must be
// called directly.
bool StarRewardsManager::OnMissionEvent(const MissionEventData& e) {
    switch (e.event) {
        case MissionEvent::EnemyHit:
            OnBulletHitEnemy();
            return true;
        case MissionEvent::EnemyKilled:
            OnKillEnemy();
            return true;
        case MissionEvent::HeadShot:
            OnHeadShot();
            return true;
        case MissionEvent::ShotFired:
            OnBulletReduce();
            return true;
        default:
            return false;
    }
}

// Each call resets the counters, so this belongs at the beginning of a mission; code that only
// wants the running tracker uses Instance. The condition lines are not rebuilt until the next
// SetUIValues.
StarRewardsManager& StarRewardsManager::ForSelectedLevel() {
    StarRewardsManager* tracker = Instance.Get();
    if (!tracker) {
        engine::GameObject& holder =
            engine::World::Get().ActiveScene().CreateObject("StarRewardsManager");
        tracker = holder.AddComponent<StarRewardsManager>();
    }
    tracker->ResetData();
    return *tracker;
}

void StarRewardsManager::Update() {
    if (!isTargetTime) return;
    GameTimerHandler* timer = GameTimerHandler::Instance();
    if (!timer) return;
    // The rest is taken from the mission timer's own value, not summed from frame times, so the
    // countdown stands still whenever the timer does. With a target of 60, 12.4 s gives 47.6 and
    // 12.9 s gives 47.1, both shown as 48; at 13.1 s the line changes to 47.
    const float left = static_cast<float>(iTargetTimeInSec) - timer->iLevelTime;
    const float before = std::ceil(_fTargetTime);
    _fTargetTime = left > 0.0f ? left : 0.0f;
    // The line shows whole seconds and the mark is "any time left", so both change only when
    // the rounded-up value does: no text is rebuilt in the frames between.
    if (std::ceil(_fTargetTime) != before) SetUIValues();
}

// Clears the flags and counters first, then loads the records if needed and copies the selected
// mission's targets. When no record fits, the early return leaves all condition flags off, and
// SetUIValues then writes no line. The totals and flags kept in StaticVariables are not reset
// here.
void StarRewardsManager::ResetData() {
    isCompleteLevel = isHeadShotTargetAvaliable = isTargetTime = isTargetHealth = false;
    isBulletCountTargetAvaliable = isTargetAccuracy = isTargetEnemysToKill = false;
    isDontHarmCivilians = isNoRetryLevel = isLevelCompleteDone = false;
    iBulletShootCount = iKillEnemyCount = iBulletHitEnemyCount = iHeadShotCount = 0;
    _fTargetTime = 0.0f;

    // Read on first use, so a scene that only counts never touches the file.
    if (StarsData.empty() && !str_StarRecordsFile.empty()) {
        std::string error;
        if (auto records = ReadRecords(str_StarRecordsFile, &error)) {
            StarsData = std::move(*records);
        } else {
            engine::LogError("star records not loaded: {}", error);
            str_StarRecordsFile.clear();  // one message, not one per gun page
        }
    }
    // Missions count from 1 and the list from 0, so mission 1 reads StarsData[0]. An empty list
    // fails this check for any mission number.
    const int level = SV::iSelectedLevel();
    if (level < 1 || level > static_cast<int>(StarsData.size())) {
        engine::LogWarning("no star record for mission {} ({} records)", level, StarsData.size());
        return;
    }
    const StarDataForLevels& r = StarsData[static_cast<size_t>(level - 1)];
    iHeadTargetShotCount = r.i_TargetHeadShot;
    iBulletShootTargetCount = r.i_TargetBulletCount;
    iKillEnemyTargetCount = r.i_TargetEnemiesToKill;
    iTargetAccuracyPercentage = r.i_TargetAccuracyInPercentage;
    iTargetHealth = r.i_TargetHealthInPercentage;
    iTargetTimeInSec = r.i_TargetTimeInSec;
    // Filled in advance so that the time line is right even before the first Update.
    _fTargetTime = static_cast<float>(r.i_TargetTimeInSec);
    strCompleteLevel = r.str_CompleteLevelDescription;

    // One flag stands for a kind of condition, not for a star: a record that names the same
    // condition twice gets a single line for it.
    const auto uses = [&r](e_3STAR_CONDITIONS c) {
        return r.Star1Condition == c || r.Star2Condition == c || r.Star3Condition == c;
    };
    isCompleteLevel = uses(e_3STAR_CONDITIONS::CompleteLevel);
    isHeadShotTargetAvaliable = uses(e_3STAR_CONDITIONS::HeadShots);
    isTargetTime = uses(e_3STAR_CONDITIONS::TimeToComplete);
    isTargetHealth = uses(e_3STAR_CONDITIONS::HealthPercentage);
    isBulletCountTargetAvaliable = uses(e_3STAR_CONDITIONS::BulletsCount);
    isTargetAccuracy = uses(e_3STAR_CONDITIONS::Accuracy);
    isTargetEnemysToKill = uses(e_3STAR_CONDITIONS::KillEnemiesCount);
    isDontHarmCivilians = uses(e_3STAR_CONDITIONS::DontHarmCivilian);
    isNoRetryLevel = uses(e_3STAR_CONDITIONS::NoRetry);
}

// Recomputes the accuracy, then rewrites the slots from the flags and counters. Anything that
// changes one of those values has to call this afterwards, because readers see only the stored
// lines.
void StarRewardsManager::SetUIValues() {
    // Before the first shot there is nothing to divide by, so both accuracy values stay as they
    // are.
    if (iBulletShootCount > 0) {
        // Hits can outnumber bullets when one bullet is reported as hitting more than once, hence
        // the cap at 1.
        AccuracyVal = std::min(
            static_cast<float>(iBulletHitEnemyCount) / static_cast<float>(iBulletShootCount), 1.0f);
        // Whole percent rounded up, in integers: 29 hits of 100 bullets is 29 %, not the 30 %
        // that 0.29f * 100 rounds up to.
        const long long hits = std::min<long long>(iBulletHitEnemyCount, iBulletShootCount);
        // Adding bullets - 1 before dividing rounds up: 1 hit of 3 gives (100 + 2) / 3 = 34, and 2
        // of 2 gives (200 + 1) / 2 = 100. The 64-bit type keeps hits * 100 from overflowing.
        SV::_iAccuracyInLevel = static_cast<int>(
            (std::max(hits, 0LL) * 100 + iBulletShootCount - 1) / iBulletShootCount);
    }

    size_t slot = 0;
    // Lines fill the slots in the order of the calls below; a line beyond the last slot is
    // dropped.
    const auto put = [this, &slot](std::string line, bool completed) {
        if (slot >= _MissionCompletedStatus.size()) return;
        _MissionCompletedStatus[slot].str_Mission = std::move(line);
        _MissionCompletedStatus[slot].isCompleted = completed;
        ++slot;
    };
    // Fixed order of kinds, whatever the order in the record.
    if (isCompleteLevel) put(strCompleteLevel, isLevelCompleteDone);
    // This condition and the next start out fulfilled and are lost when their shared flag is set.
    if (isDontHarmCivilians) put("Dont Harm Civilians", !SV::isCiviliansKilled);
    if (isNoRetryLevel)
        put("Complete Level Without Getting Detected by Enemies.", !SV::isPlayerDetected);
    if (isHeadShotTargetAvaliable)
        put(fmt::format("Achieve :{} HeadShots ({}/{})", iHeadTargetShotCount, iHeadShotCount,
                        iHeadTargetShotCount),
            iHeadShotCount >= iHeadTargetShotCount);
    // Firing exactly the limit still counts: with 20 allowed, the 20th shot shows 0 left and keeps
    // the mark. The 21st loses it while the text stays at 0, because the rest is never shown as
    // negative.
    if (isBulletCountTargetAvaliable)
        put(fmt::format("Use {} bullets or less ({} left)", iBulletShootTargetCount,
                        std::max(iBulletShootTargetCount - iBulletShootCount, 0)),
            iBulletShootCount <= iBulletShootTargetCount);
    if (isTargetEnemysToKill)
        put(fmt::format("Kill {} Enemies ({}/{})", iKillEnemyTargetCount, iKillEnemyCount,
                        iKillEnemyTargetCount),
            iKillEnemyCount >= iKillEnemyTargetCount);
    // The rounded-up percentage is what gets compared, so text and mark agree: 9 hits of 13 are
    // 69.2 %, shown as 70, and meet a target of 70.
    if (isTargetAccuracy)
        put(fmt::format("Shoot with :{}% accuracy ({}%)", iTargetAccuracyPercentage,
                        SV::_iAccuracyInLevel),
            SV::_iAccuracyInLevel >= iTargetAccuracyPercentage);
    // Rounding up means 0.2 s left still reads as 1 with the mark kept; 0 appears only once the
    // time is used up.
    if (isTargetTime)
        put(fmt::format("Complete Mission in {}sec(s) ({} secs left)", iTargetTimeInSec,
                        static_cast<long>(std::ceil(_fTargetTime))),
            _fTargetTime > 0.0f);
    // The health value is kept elsewhere, so it must be up to date before OnHealthReduce is
    // called.
    if (isTargetHealth)
        put(fmt::format("Complete Mission with {}% health", iTargetHealth),
            SV::_iHealthForStars >= iTargetHealth);
}

// Two counters rise: the one in StaticVariables runs on across ResetData, the tracker's own starts
// again with each mission. The lines are rebuilt before the HUD is told, so it finds the new count
// in them.
void StarRewardsManager::OnHeadShot() {
    SV::_iHeadShotsCount += 1;
    iHeadShotCount += 1;
    SetUIValues();
    AchievmentsHandler::RaiseCounter(AchievmentsHandler::str_HeadShot);
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->OnHeadShotUI();
}

// Shots and hits arrive as separate reports, so accuracy dips in between: after 1 hit of 1, the
// second shot gives 50 % until its own hit brings back 100 %.
void StarRewardsManager::OnBulletReduce() {
    iBulletShootCount += 1;
    SetUIValues();
}

void StarRewardsManager::OnKillEnemy() {
    iKillEnemyCount += 1;
    SetUIValues();
}

void StarRewardsManager::OnBulletHitEnemy() {
    iBulletHitEnemyCount += 1;
    SetUIValues();
}

void StarRewardsManager::OnHealthReduce() {
    SetUIValues();
}

// The CompleteLevel line stays unfulfilled until this call, so it has to come before the stars are
// counted.
void StarRewardsManager::OnLevelComplete() {
    isLevelCompleteDone = true;
    SetUIValues();
}

// Counts the marks as the last SetUIValues left them; it recomputes nothing.
int StarRewardsManager::CompletedSlotCount() const {
    return static_cast<int>(
        std::count_if(_MissionCompletedStatus.begin(), _MissionCompletedStatus.end(),
                      [](const MissionTextControl& m) { return m.isCompleted; }));
}

// ---- the records file ---------------------------------------------------------------------

std::optional<std::vector<StarDataForLevels>> StarRewardsManager::ReadRecords(std::string_view file,
                                                                             std::string* error) {
    // The size limit is applied while reading, before any parsing; a file that cannot be read ends
    // here.
    const std::optional<std::string> text = engine::ReadContentFile(file, engine::kMaxTableFileBytes, error);
    if (!text) return std::nullopt;
    return ParseRecords(*text, engine::DisplayPath(engine::ContentDir() / file), error);
}

// Either the whole list is returned or nothing: the first fault stops the parse, so no half-read
// table reaches StarsData. Errors name the file, the place as a path such as
// /records/3/i_TargetHeadShot, and the reason. `error` may be null.
std::optional<std::vector<StarDataForLevels>> StarRewardsManager::ParseRecords(
    std::string_view text, std::string_view fileName, std::string* error) {
    const auto fail = [&](const std::string& where, const std::string& what) {
        if (error) *error = fmt::format("{}: {}: {}", fileName, where, what);
        return std::nullopt;
    };
    Json root;
    std::string why;
    if (!engine::ParseContentJson(text, root, &why)) {
        if (error) *error = fmt::format("{}: not valid JSON: {}", fileName, why);
        return std::nullopt;
    }
    if (!root.is_object()) return fail("/", "expected an object");
    // Unknown keys are refused rather than skipped, so a misspelled name shows up as an error and
    // not as a silently missing value.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "records" && it.key() != "comment" && it.key() != "format")
            return fail("/" + it.key(), "unknown key");
    // The key is optional, but if present it must be 1. The contains test comes first because
    // operator[] on a non-const JSON object would insert a missing key.
    if (root.contains("format") && root["format"] != 1) return fail("/format", "must be 1");
    if (!root.contains("records") || !root["records"].is_array())
        return fail("/records", "expected a list of records");
    const Json& list = root["records"];
    // ResetData finds a record by mission number alone, so a short or long list would leave
    // missions without data or hide a misplaced record.
    if (list.size() != static_cast<size_t>(SV::i_TotalLevels))
        return fail("/records",
                    fmt::format("expected {} records, found {}", SV::i_TotalLevels, list.size()));

    // The records begin with the struct's default values, and a key left out of the file keeps its
    // default.
    std::vector<StarDataForLevels> out(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = fmt::format("/records/{}", i);
        const Json& j = list[i];
        if (!j.is_object()) return fail(at, "expected an object");
        StarDataForLevels& r = out[i];
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            const std::string where = at + "/" + key;
            // At most one of `condition` and `target` is set for a key; both stay null for the
            // keys handled by name below and for unknown ones.
            e_3STAR_CONDITIONS* condition = key == "Star1Condition"   ? &r.Star1Condition
                                            : key == "Star2Condition" ? &r.Star2Condition
                                            : key == "Star3Condition" ? &r.Star3Condition
                                                                      : nullptr;
            std::int32_t* target =
                key == "i_TargetHeadShot"               ? &r.i_TargetHeadShot
                : key == "i_TargetTimeInSec"            ? &r.i_TargetTimeInSec
                : key == "i_TargetHealthInPercentage"   ? &r.i_TargetHealthInPercentage
                : key == "i_TargetBulletCount"          ? &r.i_TargetBulletCount
                : key == "i_TargetAccuracyInPercentage" ? &r.i_TargetAccuracyInPercentage
                : key == "i_TargetEnemiesToKill"        ? &r.i_TargetEnemiesToKill
                                                        : nullptr;
            if (key == "comment") {
                continue;
            } else if (key == "mission") {
                // The number is optional and serves as a check on the order: /records/0 must say
                // 1. A value such as 1.0 is refused, as it is not stored as an integer.
                if (!v.is_number_integer() || v.get<long long>() != static_cast<long long>(i) + 1)
                    return fail(
                        where,
                        fmt::format("expected mission {} (records are in mission order)", i + 1));
            } else if (condition) {
                const auto parsed =
                    v.is_string() ? StarConditionFromName(v.get<std::string>()) : std::nullopt;
                if (!parsed)
                    return fail(where, "expected a condition name (CompleteLevel, HeadShots, ...)");
                *condition = *parsed;
            } else if (target) {
                // The range is checked in 64 bits before the value is narrowed to 32, so a number
                // too large for the field is refused instead of being cut down to a wrong one.
                if (!v.is_number_integer() || v.get<long long>() < 0 ||
                    v.get<long long>() > 1000000)
                    return fail(where, "expected a whole number from 0 to 1000000");
                *target = v.get<std::int32_t>();
            } else if (key == "str_CompleteLevelDescription") {
                if (!v.is_string()) return fail(where, "expected a string");
                r.str_CompleteLevelDescription = v.get<std::string>();
            } else {
                return fail(where, "unknown key");
            }
        }
    }
    return out;
}
