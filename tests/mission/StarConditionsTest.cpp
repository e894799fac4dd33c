// The star tracker: which slot each condition takes, the exact lines and when each counts as
// met, and the designer records file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "ScreensTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using C = e_3STAR_CONDITIONS;
using SV = StaticVariables;

// Puts chosen conditions into the star tracker, feeds it play events and checks the line and met
// flag of each slot. The fixture tests load a record through LoadConditions, then change the state
// through the tracker's On... methods, the static variables, the level timer or the HUD, and read
// the result back with Line and Met. The StarRecordsFile tests need no scene: they check the
// shipped records and the parser's error messages directly.
class StarConditionsTest : public ScreensTest {
protected:
    std::string Line(int slot) const {
        return stars_->_MissionCompletedStatus[static_cast<size_t>(slot)].str_Mission;
    }
    bool Met(int slot) const {
        return stars_->_MissionCompletedStatus[static_cast<size_t>(slot)].isCompleted;
    }
};

TEST_F(StarConditionsTest, SlotsFollowTheFixedOrderOfKindsNotTheRecordsOrder) {
    StartPlay(4);
    // The record names kills, completion and head shots in that order, yet the slots come out as
    // completion, head shots, kills.
    LoadConditions(4, Record(C::KillEnemiesCount, C::CompleteLevel, C::HeadShots));
    EXPECT_EQ(Line(0), "Reach the last cover");
    EXPECT_EQ(Line(1), "Achieve :5 HeadShots (0/5)");
    EXPECT_EQ(Line(2), "Kill 8 Enemies (0/8)");

    stars_->OnHeadShot();
    stars_->OnHeadShot();
    EXPECT_EQ(Line(1), "Achieve :5 HeadShots (2/5)");
    EXPECT_FALSE(Met(1));
    // Eight kills reach the target of 8 exactly, which is enough. Slot 0 stays unmet until the
    // level is reported complete.
    for (int i = 0; i < 8; ++i) stars_->OnKillEnemy();
    EXPECT_TRUE(Met(2));
    EXPECT_FALSE(Met(0));
    stars_->OnLevelComplete();
    EXPECT_TRUE(Met(0));
    // Slots 0 and 2 count; the head shot slot is still at 2 of 5.
    EXPECT_EQ(stars_->CompletedSlotCount(), 2);
    EXPECT_EQ(SV::_iHeadShotsCount, 2);
    EXPECT_EQ(engine::Prefs::GetInt("Ach_HeadShot"), 2)
        << "every head shot counts for the achievements";
}

TEST_F(StarConditionsTest, EachConditionsLineAndWhenItIsMet) {
    struct Case {
        const char* what;
        C condition;
        std::function<void(StarRewardsManager&)> play;
        const char* line;
        bool met;
    };
    const auto bullets = [](int n) {
        // n is captured by value because the returned function runs later, after bullets has
        // returned.
        return [n](StarRewardsManager& s) {
            for (int i = 0; i < n; ++i) s.OnBulletReduce();
        };
    };
    // Both bullet cases show "0 left", since the remainder stops at zero instead of going to -5.
    // The met flag is what tells them apart: 30 of 30 still counts, 35 does not.
    const Case cases[] = {
        {"35 bullets of 30", C::BulletsCount, bullets(35), "Use 30 bullets or less (0 left)",
         false},
        {"30 bullets of 30", C::BulletsCount, bullets(30), "Use 30 bullets or less (0 left)", true},
        {"more hits than bullets", C::Accuracy,
         [](StarRewardsManager& s) {
             // Two hits from one bullet would be 200 %, so this case pins the cap at 100.
             s.OnBulletReduce();
             s.OnBulletHitEnemy();
             s.OnBulletHitEnemy();
         },
         "Shoot with :40% accuracy (100%)", true},
        {"29 of 100 is 29 %", C::Accuracy,
         [](StarRewardsManager& s) {
             // The percentage is rounded up, so a result a hair above 29 from floating-point error
             // would show as 30. A whole value has to stay whole.
             for (int i = 0; i < 100; ++i) s.OnBulletReduce();
             for (int i = 0; i < 29; ++i) s.OnBulletHitEnemy();
         },
         "Shoot with :40% accuracy (29%)", false},
        {"1 of 3 rounds up", C::Accuracy,
         [](StarRewardsManager& s) {
             // 1 of 3 is 33.3 %, shown as 34 and still below the target of 40.
             for (int i = 0; i < 3; ++i) s.OnBulletReduce();
             s.OnBulletHitEnemy();
         },
         "Shoot with :40% accuracy (34%)", false},
        {"health kept", C::HealthPercentage, [](StarRewardsManager&) { SV::_iHealthForStars = 50; },
         "Complete Mission with 50% health", true},
        {"health lost", C::HealthPercentage, [](StarRewardsManager&) { SV::_iHealthForStars = 49; },
         "Complete Mission with 50% health", false},
        {"a civilian hit", C::DontHarmCivilian,
         [](StarRewardsManager&) { SV::isCiviliansKilled = true; }, "Dont Harm Civilians", false},
        {"no second chance", C::NoRetry, [](StarRewardsManager&) {},
         "Complete Level Without Getting Detected by Enemies.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These statics outlive a loop pass, so they are reset before each case; otherwise the
        // killed civilian or the lowered health would leak into the next one.
        SV::_iAccuracyInLevel = 0;
        SV::_iHealthForStars = 100;
        SV::isCiviliansKilled = false;
        // With the other two conditions None, the one under test lands in slot 0 whatever its
        // kind.
        LoadConditions(9, Record(c.condition, C::None, C::None));
        c.play(*stars_);
        // The health and civilian cases change static variables without calling the tracker, so
        // the lines and flags have to be refreshed by hand. With a target of 50, health 50 is met
        // and 49 is not.
        stars_->SetUIValues();
        EXPECT_EQ(Line(0), c.line);
        EXPECT_EQ(Met(0), c.met);
    }
}

TEST_F(StarConditionsTest, TheTimeConditionCountsOnlyPlayedTime) {
    StartPlay(4);
    LoadConditions(4, Record(C::TimeToComplete, C::None, C::None));
    EXPECT_EQ(Line(0), "Complete Mission in 60sec(s) (60 secs left)");
    // The level time is set directly, and a frame of zero length lets the tracker pick it up
    // without adding time. The half second left is rounded up to 1.
    timer_->iLevelTime = 59.5f;
    Frames(1, 0.0f);
    EXPECT_EQ(Line(0), "Complete Mission in 60sec(s) (1 secs left)");
    EXPECT_TRUE(Met(0));
    timer_->iLevelTime = 60.0f;
    Frames(1, 0.0f);
    EXPECT_EQ(Line(0), "Complete Mission in 60sec(s) (0 secs left)");
    // Reaching the limit exactly already fails: 59.5 of 60 is met, 60.0 is not. The bullet
    // condition differs, as using exactly 30 of 30 is met.
    EXPECT_FALSE(Met(0));
}

TEST_F(StarConditionsTest, NoRetryIsLostAsSoonAsTheSecondChanceIsOffered) {
    StartPlay(4);
    LoadConditions(4, Record(C::NoRetry, C::CompleteLevel, C::None));
    // NoRetry is named first in the record but sits in slot 1, because CompleteLevel takes slot 0.
    EXPECT_TRUE(Met(1));
    hud_->ShowResumeLevelPopUp();
    EXPECT_FALSE(Met(1)) << "shown is enough; the answer does not matter";
    Press("Cancel");
    EXPECT_FALSE(Met(1));
}

TEST_F(StarConditionsTest, ResetDataLoadsTheSelectedMissionAndClearsTheCounts) {
    LoadConditions(3, Record(C::KillEnemiesCount, C::HeadShots, C::BulletsCount));
    // One event of each kind gives ResetData something to clear; without them the zero checks
    // below would pass on an untouched tracker.
    stars_->OnKillEnemy();
    stars_->OnBulletReduce();
    stars_->OnLevelComplete();
    SV::iSelectedLevel(3);
    stars_->ResetData();
    EXPECT_EQ(stars_->iKillEnemyCount, 0);
    EXPECT_EQ(stars_->iBulletShootCount, 0);
    EXPECT_FALSE(stars_->isLevelCompleteDone);
    // The flags follow the loaded record: mission 3 asks for kills, so that flag is set, and it
    // does not ask for completion.
    EXPECT_TRUE(stars_->isTargetEnemysToKill);
    EXPECT_FALSE(stars_->isCompleteLevel);

    // Mission 56 is one past the 55 that have records. The kill condition loaded for mission 3 has
    // to be dropped here, not carried over.
    SV::iSelectedLevel(56);
    stars_->ResetData();
    EXPECT_FALSE(stars_->isTargetEnemysToKill) << "no record: no conditions";
}

TEST_F(StarConditionsTest, AWakingTrackerReplacesTheOlderOneAndLoadsTheRecordsFileOnFirstUse) {
    StarRewardsManager* older = stars_;
    StarRewardsManager* newer = Make("SecondTracker").AddComponent<StarRewardsManager>();
    // The newer tracker is the instance as soon as it is added, before a frame has run.
    EXPECT_EQ(StarRewardsManager::Instance.Get(), newer);
    Frames(1);
    EXPECT_FALSE(StarRewardsManager::Instance.Get() == older);
    // The fixtures hold no records file: one clear error, and the tracker goes on without.
    SV::iSelectedLevel(1);
    newer->ResetData();
    // The second call shows that a failed load is reported once and not again on every reset.
    newer->ResetData();
    // The level manager's own errors are taken out first, so that the count below covers just the
    // tracker's.
    TakeErrors("level manager");
    const hc_test::Lines errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("star_records.json"), std::string::npos) << errors[0];
}

// ---- the designer records -----------------------------------------------------------------

TEST(StarRecordsFile, EveryMissionHasThreeDifferentConditionsWithUsableTargets) {
    std::string error;
    const auto records = StarRewardsManager::ReadRecords("data/star_records.json", &error);
    ASSERT_TRUE(records) << error;
    ASSERT_EQ(records->size(), 55u);
    for (size_t i = 0; i < records->size(); ++i) {
        const StarDataForLevels& r = (*records)[i];
        SCOPED_TRACE("mission " + std::to_string(i + 1));
        // A set drops duplicates, so a mission that repeats a condition ends up with fewer than
        // three kinds.
        const std::set<C> kinds = {r.Star1Condition, r.Star2Condition, r.Star3Condition};
        EXPECT_EQ(kinds.size(), 3u);
        EXPECT_FALSE(kinds.contains(C::None));
        // A target is checked only when its condition is used, so unused targets may hold
        // anything. DontHarmCivilian and NoRetry have no target to check.
        if (kinds.contains(C::CompleteLevel)) {
            EXPECT_FALSE(r.str_CompleteLevelDescription.empty());
        }
        if (kinds.contains(C::HeadShots)) {
            EXPECT_GT(r.i_TargetHeadShot, 0);
        }
        if (kinds.contains(C::KillEnemiesCount)) {
            EXPECT_GT(r.i_TargetEnemiesToKill, 0);
        }
        if (kinds.contains(C::BulletsCount)) {
            EXPECT_GT(r.i_TargetBulletCount, 0);
        }
        if (kinds.contains(C::TimeToComplete)) {
            EXPECT_GT(r.i_TargetTimeInSec, 0);
        }
        if (kinds.contains(C::Accuracy)) {
            // Accuracy is capped at 100, so a higher target could not be reached.
            EXPECT_TRUE(r.i_TargetAccuracyInPercentage > 0 &&
                        r.i_TargetAccuracyInPercentage <= 100);
        }
        if (kinds.contains(C::HealthPercentage)) {
            EXPECT_TRUE(r.i_TargetHealthInPercentage > 0 && r.i_TargetHealthInPercentage <= 100);
        }
    }
}

TEST(StarRecordsFile, AMalformedFileIsRefusedWithItsPath) {
    const auto refused = [](const std::string& text) {
        std::string error;
        EXPECT_FALSE(StarRewardsManager::ParseRecords(text, "stars.json", &error));
        return error;
    };
    // The expected text includes the JSON parser's own wording, so a change in that library's
    // messages shows up here.
    EXPECT_EQ(refused("{"), "stars.json: not valid JSON: line 1, column 2: syntax error while parsing "
                            "object key - unexpected end of input; expected string literal");
    // Where the text breaks, never the text itself: a file may hold anything.
    const std::string garbled = refused("{\"records\": [\x1b]2;pwned\x07");
    EXPECT_EQ(garbled.find("pwned"), std::string::npos) << garbled;
    // An escape byte copied into the message could act as a control sequence when the error is
    // printed to a terminal.
    EXPECT_EQ(garbled.find('\x1b'), std::string::npos) << garbled;
    EXPECT_EQ(refused(R"({"records": []})"), "stars.json: /records: expected 55 records, found 0");
    // Condition names are case-sensitive: "Headshots" with a small s is refused. The other 54
    // records carry just their mission number, which brings the list to the required 55.
    std::string records = R"({"records": [{"mission": 1, "Star1Condition": "Headshots"})";
    for (int m = 2; m <= 55; ++m) records += ",{\"mission\": " + std::to_string(m) + "}";
    records += "]}";
    EXPECT_EQ(refused(records),
              "stars.json: /records/0/Star1Condition: expected a condition name (CompleteLevel, "
              "HeadShots, ...)");
    std::string swapped = records;
    swapped.replace(swapped.find("Headshots"), 9, "HeadShots");
    // Correcting that one letter makes the whole text parse, so records without conditions or
    // targets are accepted by the parser. A null error pointer is allowed.
    EXPECT_TRUE(StarRewardsManager::ParseRecords(swapped, "stars.json", nullptr));
    // The records are written in ascending order, so the first match is mission 2 and not 20. The
    // 12 characters replaced are the key, the colon, the space and the digit. The message counts
    // records from 0, so mission 2 is /records/1.
    swapped.replace(swapped.find("\"mission\": 2"), 12, "\"mission\": 3");
    EXPECT_EQ(refused(swapped),
              "stars.json: /records/1/mission: expected mission 2 (records are in mission order)");
}

}  // namespace
}  // namespace missiontest
