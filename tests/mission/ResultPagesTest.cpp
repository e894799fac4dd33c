// The result pages: the completion settlement (stars, next mission, coins), the entry
// sequences reaching their button states on time, the failure page's consolation, the double
// reward, and the way out to the menu.
#include <gtest/gtest.h>

#include "ScreensTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/ui/UiSystem.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using C = e_3STAR_CONDITIONS;
using SV = StaticVariables;
// Plays missions to their end on the hand-built scene of ScreensTest and checks what the result
// pages store, pay and let the player press. Complete and Fail start play, set up the result and
// raise the page; Run then moves game time past the page's entry sequence, and Press or
// PressButton taps it. Cases that play several missions call Rebuild between them, which renews
// the scene and the static state but keeps the saved prefs, so stars and coins carry over unless a
// new store is installed.
constexpr float kFine = 0.001f;  // frames for timing checks

class ResultPagesTest : public ScreensTest {
protected:
    // Mission `level` completed with `met` of its three conditions met (0 to 3).
    void Complete(int level, int met, eLEVEL_GUN_STATE kind = eLEVEL_GUN_STATE::Assault) {
        // Order matters: LoadConditions resets the star data, so kills and head shots are reported
        // only after it. They must also come before OnLevelComplete, because the stars are stored
        // at that call.
        StartPlay(level, kind);
        LoadConditions(level, Record(C::CompleteLevel, C::KillEnemiesCount, C::HeadShots));
        // Finishing the mission meets the first condition by itself. The 8 kills here and the 5
        // head shots below equal the targets set in Record, so met = 2 adds the kills and met = 3
        // adds both.
        if (met >= 2)
            for (int i = 0; i < 8; ++i) stars_->OnKillEnemy();
        if (met >= 3)
            for (int i = 0; i < 5; ++i) stars_->OnHeadShot();
        Outcome().OnLevelComplete();
    }
    void CompleteAndSettle(int level, int met) {
        Complete(level, met);
        // Long enough for the slowest entry: three stars take 3.85 + 3 * 0.7 = 5.95 s, which
        // leaves about a second for the coins.
        Run(7.0f);
        ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelComplete);
        Rebuild();
    }
    void Fail(eLEVEL_GUN_STATE kind, int scored) {
        StartPlay(5, kind);
        // Score and reason are set before OnLevelFailed, since the reason is expected on the page
        // right after that call.
        SV::_iRewardsInLevel = scored;
        SV::str_LevelFailedReason = "Keep eye on time!!";
        Outcome().OnLevelFailed();
    }
};

TEST_F(ResultPagesTest, TheCompletionPageShowsTheRowsStoresTheStarsAndPaysOnce) {
    Complete(2, 2);
    // Setting the reward after Complete still works because the page pays it later, during the run
    // below; only the stars are settled at once.
    SV::_iRewardsInLevel = 1200;
    EXPECT_EQ(ads_.interstitials, 1);
    EXPECT_FALSE(hud_->obj_HUD->activeSelf());
    EXPECT_EQ(RowText(complete_->obj_Mission1.Get()), "Reach the last cover");
    EXPECT_TRUE(RowTicked(complete_->obj_Mission1.Get()));
    // The rows do not follow the order of the record: head shots are its third condition but stand
    // in the second row, and the kills stand in the third.
    EXPECT_EQ(RowText(complete_->obj_Mission2.Get()), "Achieve :5 HeadShots (0/5)");
    EXPECT_FALSE(RowTicked(complete_->obj_Mission2.Get()));
    EXPECT_TRUE(RowTicked(complete_->obj_Mission3.Get()));
    EXPECT_EQ(complete_->starCount, 2);
    EXPECT_EQ(SV::GetLevelStars(2), 2) << "stored at once, before the page has finished";
    EXPECT_EQ(SV::GetTotalStars(), 2);

    Run(7.0f);
    EXPECT_EQ(SV::iTotalCoins(), 1200);
    // _Stars counts from 0, so with two stars index 1 is showing and index 2 stays hidden.
    EXPECT_TRUE(complete_->_Stars[1]->activeSelf());
    EXPECT_FALSE(complete_->_Stars[2]->activeSelf());
    EXPECT_EQ(complete_->txt_Rewards->text, "1200");
    EXPECT_EQ(complete_->txt_HeadShotLabel->text, "Head Shots :");
    EXPECT_TRUE(hud_->obj_TopBar->activeSelf()) << "the top bar comes in after 4.5 s";
    // Nothing on the page pays again.
    for (const char* name : {"Rate", "Share", "Like", "2X", "Video"}) Press(name);
    Run(1.0f);
    EXPECT_EQ(SV::iTotalCoins(), 1200);
}

TEST_F(ResultPagesTest, TheBestStarCountNeverDecreasesAndThreeStarsCountOnce) {
    struct Play {
        int met;
        int best, total, ach3Star;
    };
    // Columns are conditions met, then the expected best, total and Ach_3Star value. The prefs
    // survive between plays, so the second row (2 met after 3) proves that a worse replay lowers
    // nothing, and the third that a repeated 3 adds nothing.
    const Play plays[] = {{3, 3, 3, 1}, {2, 3, 3, 1}, {3, 3, 3, 1}, {1, 3, 3, 1}};
    for (const Play& p : plays) {
        SCOPED_TRACE("completed with " + std::to_string(p.met));
        CompleteAndSettle(9, p.met);
        EXPECT_EQ(SV::GetLevelStars(9), p.best);
        EXPECT_EQ(SV::GetTotalStars(), p.total);
        EXPECT_EQ(engine::Prefs::GetInt("Ach_3Star"), p.ach3Star);
    }
}

TEST_F(ResultPagesTest, TheNextMissionOpensByTheThemeRules) {
    struct Case {
        int unlocked, completed, total, expected;
    };
    // Replaying an older mission opens nothing (7 open, 3 completed stays 7). Going from 15 to 16
    // needs 28 stars and from 35 to 36 needs 75, whichever mission was just completed; 55 is the
    // last. Past a gate no stars are asked for: 16 gives 17 with a total of 0.
    const Case cases[] = {
        {5, 5, 0, 6},     {7, 3, 0, 7},     {15, 15, 27, 15},  {15, 2, 28, 16},
        {35, 35, 74, 35}, {35, 10, 75, 36}, {55, 55, 100, 55}, {16, 16, 0, 17},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            LevelCompletedAnimationHandler::NextUnlockedLevel(c.unlocked, c.completed, c.total),
            c.expected)
            << c.unlocked << " open, " << c.completed << " completed, " << c.total << " stars";

    // Through the page: mission 15 with 27 stars keeps 16 closed; a replay for one more opens it.
    for (int level = 1; level <= 8; ++level)
        engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, level), 3);
    // The total is a pref of its own and must be kept in step by hand: seven missions with 3 stars
    // and one with 2 make 23. Mission 15 then adds 3, giving 26.
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 2), 2);
    engine::Prefs::SetInt(SV::str_TotalStarsData, 23);
    SV::iUnlockedLevel(15);
    CompleteAndSettle(15, 3);
    EXPECT_EQ(SV::GetTotalStars(), 26);
    EXPECT_EQ(SV::iUnlockedLevel(), 15);
    // Taking one star from mission 3 lowers the total from 26 to 25, so two new stars on mission
    // 10 land on 27, just below the gate. Raising mission 2 from 2 to 3 stars adds only the
    // difference, giving 28.
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 3), 2);
    engine::Prefs::SetInt(SV::str_TotalStarsData, 25);
    CompleteAndSettle(10, 2);
    EXPECT_EQ(SV::GetTotalStars(), 27);
    EXPECT_EQ(SV::iUnlockedLevel(), 15);
    CompleteAndSettle(2, 3);
    EXPECT_EQ(SV::GetTotalStars(), 28);
    EXPECT_EQ(SV::iUnlockedLevel(), 16);
}

TEST_F(ResultPagesTest, TheEntrySequenceTakesTapsOnlyAtItsEnd) {
    // 3.85 s plus 0.7 s a star; assault pages show the accuracy row.
    for (const int met : {1, 3}) {
        SCOPED_TRACE(std::to_string(met) + " stars");
        Complete(4, met);
        const float due = 3.85f + 0.7f * static_cast<float>(met);
        // Checks 0.05 s on either side of the due time: for one star 4.55 s, so at about 4.50 and
        // 4.60. The fine step keeps the overshoot of Run well inside that margin.
        Run(due - 0.05f, kFine);
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
        Press("Next");
        Press("Home");
        Run(0.1f, kFine);
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelComplete)
            << "taps during the entry did nothing";
        EXPECT_TRUE(complete_->obj_AccuracyRow->activeSelf());
        Rebuild();
    }
}

TEST_F(ResultPagesTest, AStealthCompletionShowsItsBonusInsteadOfAccuracy) {
    Complete(4, 1, eLEVEL_GUN_STATE::Stealth);
    SV::_iRewardsInLevel = 100;
    Run(3.45f + 0.7f - 0.05f, kFine);
    EXPECT_NE(SV::mPopUpState, ePOPUP_STATE::LevelComplete);
    Run(0.1f, kFine);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelComplete) << "0.4 s sooner: no accuracy row";
    EXPECT_EQ(complete_->txt_HeadShotLabel->text, "Stealth Rewards :");
    // The bonus is only known as a range, so the coin check below uses the value the page holds; a
    // bonus of 250 would make 350 coins.
    EXPECT_GE(complete_->i_BonusValue, 250);
    EXPECT_LE(complete_->i_BonusValue, 699);
    EXPECT_FALSE(complete_->obj_AccuracyRow->activeSelf());
    Run(1.0f);
    EXPECT_EQ(SV::iTotalCoins(), 100 + complete_->i_BonusValue);
}

TEST_F(ResultPagesTest, TheFailurePagePaysItsConsolationByKind) {
    struct Case {
        eLEVEL_GUN_STATE kind;
        int scored;
        int least, most;
        const char* label;
    };
    // An assault failure pays a fixed sum, so least and most are equal; the other kinds accept a
    // range.
    const Case cases[] = {
        {eLEVEL_GUN_STATE::Assault, 1001, 500, 500, "Head Shots :"},
        {eLEVEL_GUN_STATE::RPG, 0, 150, 499, "RPG Rewards :"},
        {eLEVEL_GUN_STATE::Stealth, 40, 140, 339, "Stealth Rewards :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Fail(c.kind, c.scored);
        EXPECT_EQ(ads_.interstitials, 1);
        EXPECT_EQ(failed_->txt_FailedReason->text, "Keep eye on time!!");
        Run(2.875f - 0.05f, kFine);
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
        Press("Retry");
        Run(0.1f, kFine);
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelFail);
        // The coins are already in the account when the page starts taking taps. The text gets one
        // more second to reach the same amount.
        const int paid = SV::iTotalCoins();
        EXPECT_GE(paid, c.least);
        EXPECT_LE(paid, c.most);
        EXPECT_EQ(failed_->txt_HeadShotLabel->text, c.label);
        Run(1.0f);
        EXPECT_EQ(failed_->txt_Rewards->text, std::to_string(paid));
        EXPECT_EQ(SV::iTotalCoins(), paid) << "paid once";
        // A new store clears the coins, so paid holds the consolation of one case alone.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        Rebuild();
    }
}

TEST_F(ResultPagesTest, TheDoubleRewardPaysOnceAndOnlyAfterAWatchedVideo) {
    Complete(3, 1);
    SV::_iRewardsInLevel = 800;
    // With one star the page takes taps at 4.55 s, so 3 s is too early and the 6 s reached below
    // is late enough.
    Run(3.0f);
    EXPECT_TRUE(engine::ui::PressButton("2X"));
    EXPECT_TRUE(ads_.shownKeys.empty()) << "not before the page takes taps";
    Run(3.0f);
    ASSERT_EQ(SV::iTotalCoins(), 800);

    ads_.rewardedReady = false;
    EXPECT_TRUE(engine::ui::PressButton("2X"));
    EXPECT_TRUE(ads_.shownKeys.empty()) << "no video loaded: nothing shown, nothing paid";
    ads_.rewardedReady = true;
    EXPECT_TRUE(engine::ui::PressButton("2X"));
    ASSERT_EQ(ads_.shownKeys, (std::vector<int>{InGameUIManager::kRewardKeyDoubleReward}));
    EXPECT_EQ(SV::iTotalCoins(), 800) << "the video is still running";
    ads_.FinishVideo();
    EXPECT_EQ(SV::iTotalCoins(), 1600);
    EXPECT_FALSE(hud_->btn_2xReward->activeSelf());
    ads_.FinishVideo();  // a repeated reward report
    hud_->On2XRewards();
    EXPECT_EQ(SV::iTotalCoins(), 1600);
    Run(1.0f);
    EXPECT_EQ(complete_->txt_Rewards->text, "1600");
    TakeErrors();
}

TEST_F(ResultPagesTest, RetryHomeAndNextSetTheHandOverFlagsAndLeaveThroughTheLoadingScene) {
    struct Case {
        const char* button;
        bool gunSelection, levelSelection;
    };
    for (const Case c :
         {Case{"Retry", true, false}, Case{"Home", false, false}, Case{"Next", false, true}}) {
        SCOPED_TRACE(c.button);
        Complete(1, 1);
        Run(6.0f);
        // Both flags start as the opposite of what is expected, so a button that leaves one
        // unwritten fails, even where false is expected.
        SV::IsLoadGunSelection = !c.gunSelection;
        SV::IsLoadLevelSelection = !c.levelSelection;
        const std::string mission = engine::World::Get().ActiveScene().name();
        Press(c.button);
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None) << "a second tap does nothing";
        Run(0.2f);
        EXPECT_EQ(engine::World::Get().ActiveScene().name(), mission)
            << "leaves a quarter second later";
        Run(0.1f);
        EXPECT_EQ(SV::IsLoadGunSelection, c.gunSelection);
        EXPECT_EQ(SV::IsLoadLevelSelection, c.levelSelection);
        EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene");
        EXPECT_EQ(engine::World::Get().ActiveScene().name(), "LoadingScene");
        EXPECT_EQ(ads_.bannersShown, 1);
        Rebuild();
    }
}

}  // namespace
}  // namespace missiontest
