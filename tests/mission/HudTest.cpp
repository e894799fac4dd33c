// The HUD: buttons acting only in their screen state, pause and resume, the instruction pages,
// the life bar as a source of the second chance, the reload text and the rewarded videos.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "ScreensTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using SV = StaticVariables;
using S = ePOPUP_STATE;

// Presses HUD buttons by name, lets simulated time pass and checks what follows: the popup state
// in StaticVariables, the active pages, the coins and the texts. Each case calls StartPlay before
// its first press; for mission 1 that ends on the instruction pages instead of in play. The popup
// state ties the cases together: a press counts or is dropped according to it, and it stays None
// while the staged pause page comes and goes. Videos are recorded by ads_, and their reward comes
// only with FinishVideo.
class HudTest : public ScreensTest {};

TEST_F(HudTest, ButtonsActOnlyInTheirScreenState) {
    struct Case {
        S state;
        const char* name;
    };
    // Names pressed where they do not belong: nothing changes.
    const Case ignored[] = {
        {S::None, "Pause"},           {S::InGame, "Resume"},    {S::InGame, "Retry"},
        {S::InGame, "Home"},          {S::Pause, "Next"},       {S::LevelFail, "Next"},
        {S::InGame, "Save"},          {S::Pause, "Cancel"},     {S::RetriveGame, "Pause"},
        {S::LevelComplete, "Ok"},     {S::InGame, "Video"},     {S::CameraMode, "Pause"},
        {S::LevelComplete, "Resume"}, {S::LevelFail, "Sounds"},
    };
    StartPlay(2);
    for (const Case& c : ignored) {
        SCOPED_TRACE(std::string(ToString(c.state)) + " " + c.name);
        // Set directly, without the transition that normally leads there, so each row tests its
        // own pair of state and button, whatever the row before it did.
        SV::mPopUpState = c.state;
        Press(c.name);
        // Half a second gives a page or a delayed state change time to show up before the checks.
        Run(0.5f);
        EXPECT_EQ(SV::mPopUpState, c.state);
        EXPECT_FALSE(hud_->obj_PausePage->activeSelf());
    }
    // A video or a sound switch need not touch the popup state, so the loop could miss them. Their
    // own traces are checked here: no video was asked for and the sound is still on.
    EXPECT_TRUE(ads_.shownKeys.empty());
    EXPECT_EQ(SV::iSoundStatus(), 1);
}

TEST_F(HudTest, PauseHoldsPlayUntilResumeRestoresIt) {
    StartPlay(2);
    Press("Pause");
    EXPECT_EQ(SV::mPopUpState, S::None);
    EXPECT_FALSE(hud_->obj_HUD->activeSelf());
    EXPECT_TRUE(hud_->obj_PausePage->activeSelf());
    // Steps of a millisecond pin down the end of the entry: the page is still closed to taps at
    // 2.55 seconds and open by 2.65. The Resume pressed in between must be dropped, not kept for
    // later.
    Run(2.55f, 0.001f);
    Press("Resume");
    EXPECT_EQ(SV::mPopUpState, S::None) << "the page takes taps only when its entry is over";
    Run(0.1f, 0.001f);
    EXPECT_EQ(SV::mPopUpState, S::Pause);
    EXPECT_TRUE(hud_->obj_TopBar->activeSelf());

    // Taken before the press, so the comparison below covers the whole closing time. The state is
    // still None after 0.7 seconds and InGame by 0.8.
    const float played = timer_->iLevelTime;
    Press("Resume");
    Run(0.7f);
    EXPECT_EQ(SV::mPopUpState, S::None);
    EXPECT_FLOAT_EQ(timer_->iLevelTime, played) << "the clock waits while the page closes";
    Run(0.1f);
    EXPECT_EQ(SV::mPopUpState, S::InGame);
    EXPECT_TRUE(hud_->obj_HUD->activeSelf());
    EXPECT_FALSE(hud_->obj_TopBar->activeSelf());
    EXPECT_FALSE(hud_->obj_PausePage->activeSelf());
}

TEST_F(HudTest, APausePageWithoutItsStagingStillPausesAndResumes) {
    // Without this component there is no entry to wait for, so the press itself reaches the Pause
    // state and Sounds is accepted with no time run in between. Resume is still given its closing
    // time.
    engine::Destroy(pause_);
    Frames(1);
    StartPlay(2);
    Press("Pause");
    EXPECT_EQ(SV::mPopUpState, S::Pause);
    Press("Sounds");
    EXPECT_EQ(SV::iSoundStatus(), 0);
    Press("Resume");
    Run(0.8f);
    EXPECT_EQ(SV::mPopUpState, S::InGame);
}

TEST_F(HudTest, MissionOnesFivePagesShowOnceAndTheKeyIsWrittenOnClose) {
    StartPlay(1);
    EXPECT_EQ(SV::mPopUpState, S::Instructions);
    EXPECT_TRUE(hud_->obj_Instructions->activeSelf());
    EXPECT_EQ(instructions_->BasicInsTex->text, "Hold the fire button to shoot.");
    EXPECT_TRUE(instructions_->obj_ShootHand->activeSelf());
    // Page 1 is already open, so four presses lead to page 5 and only the fifth Ok, further down,
    // closes the set.
    for (int page = 2; page <= 5; ++page) {
        Press("Ok");
        EXPECT_EQ(hud_->InsPage, page);
        EXPECT_EQ(SV::mPopUpState, S::Instructions);
    }
    EXPECT_EQ(instructions_->InsText->text, "Soldiers hide behind cover.");
    EXPECT_EQ(instructions_->InsImg->sprite, "ui/ins_soldier.png");
    EXPECT_TRUE(instructions_->obj_PickRepresentation->activeSelf());
    EXPECT_FALSE(instructions_->obj_ShootHand->activeSelf());
    // The key is still missing on the last page; the closing Ok writes it.
    EXPECT_FALSE(engine::Prefs::HasKey("Ins_1"));
    Press("Ok");
    EXPECT_EQ(SV::mPopUpState, S::InGame);
    EXPECT_EQ(engine::Prefs::GetInt("Ins_1"), 1);
    // Play is back with the press itself, while the page gets 0.6 seconds to leave the screen.
    Run(0.6f);
    EXPECT_FALSE(hud_->obj_Instructions->activeSelf());

    hud_->SlideTopCinematicOut();  // the next cover, and a later play of mission 1
    EXPECT_EQ(SV::mPopUpState, S::InGame);
    EXPECT_FALSE(hud_->obj_Instructions->activeSelf());
}

// The instruction sets are the mission table's: a mission the table gives none shows none.
TEST_F(HudTest, OnlyTheMissionsTheTableGivesInstructionsHaveThem) {
    std::ifstream in(std::string(HC_CONTENT_SOURCE_DIR) + "/data/missions.json");
    // With exceptions turned off, a missing or broken file gives a value that is not an object, so
    // the assertion below reports it and the loop never runs on it.
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(table.is_object() && table.contains("missions"));
    for (const nlohmann::json& row : table["missions"]) {
        const int level = row.value("mission", 0);
        // A row without instructions becomes an empty object, so both lookups fall back to 0 and
        // the HUD must answer with set 0 and 0 pages.
        const nlohmann::json set = row.value("instructions", nlohmann::json::object());
        const InGameUIManager::InstructionSet got = InGameUIManager::InstructionsFor(level);
        EXPECT_EQ(got.id, set.value("set", 0)) << "mission " << level;
        EXPECT_EQ(got.pages, set.value("pages", 0)) << "mission " << level;
    }
    StartPlay(2);
    EXPECT_EQ(SV::mPopUpState, S::InGame);
    EXPECT_FALSE(hud_->obj_Instructions->activeSelf());
}

TEST_F(HudTest, TheLifeBarOffersTheSecondChanceOnlyInSniperAndRPGMissions) {
    for (const auto kind : {eLEVEL_GUN_STATE::Assault, eLEVEL_GUN_STATE::Sniper}) {
        SCOPED_TRACE(std::string(ToString(kind)));
        StartPlay(2, kind);
        SV::mPopUpState = S::Pause;
        hud_->SetLifeForMainPlayer(0.3f);
        EXPECT_EQ(SV::_iHealthForStars, 100) << "ignored while play is held";
        SV::mPopUpState = S::InGame;
        // 0.565 is 56.5 percent: the stored health drops the half and becomes 56, while the bar
        // keeps the exact fraction.
        hud_->SetLifeForMainPlayer(0.565f);
        EXPECT_EQ(SV::_iHealthForStars, 56) << "whole percent, cut";
        EXPECT_FLOAT_EQ(hud_->img_MainPlayerLife->fillAmount, 0.565f);
        hud_->SetLifeForMainPlayer(0.0f);
        // At zero life the sniper mission opens the pop-up; the assault mission stays in play as
        // far as the HUD is concerned.
        const bool offered = kind == eLEVEL_GUN_STATE::Sniper;
        EXPECT_EQ(SV::mPopUpState, offered ? S::RetriveGame : S::InGame);
        EXPECT_EQ(hud_->obj_ResumeLevel->activeSelf(), offered);
        if (offered) {
            // Save with no video loaded does nothing; Cancel declines, which fails the mission.
            ads_.rewardedReady = false;
            Press("Save");
            EXPECT_EQ(SV::mPopUpState, S::RetriveGame);
            Press("Cancel");
            EXPECT_FALSE(hud_->obj_ResumeLevel->activeSelf());
            ASSERT_EQ(Events("outcome").size(), 1u);
            EXPECT_EQ(Events("outcome")[0]["reason"], "Player died due to low health!!");
        }
        // The next round starts on a fresh set of screens, and the recorded events are emptied
        // too, so its count of outcomes covers that round alone.
        Rebuild();
        events_.clear();
    }
}

TEST_F(HudTest, AWatchedSecondChanceVideoResumesPlay) {
    StartPlay(2, eLEVEL_GUN_STATE::RPG);
    hud_->SetLifeForMainPlayer(0.0f);
    Press("Save");
    ASSERT_EQ(ads_.shownKeys, (std::vector<int>{InLevelAds::kRewardKeySecondChance}));
    EXPECT_EQ(ads_.adType, "videoad");
    EXPECT_EQ(SV::mPopUpState, S::RetriveGame) << "only the watched video resumes";
    ads_.FinishVideo();
    EXPECT_EQ(SV::mPopUpState, S::InGame);
    EXPECT_FALSE(hud_->obj_ResumeLevel->activeSelf());
    // The pop-up held the mission open: no failure was reported before the video ended.
    EXPECT_TRUE(Events("outcome").empty());
}

TEST_F(HudTest, TheVideoOnThePausePagePaysFiveHundredWhenWatched) {
    StartPlay(2);
    SV::iTotalCoins(100);
    Press("Pause");
    // Longer than the page's entry, so the Video press is accepted.
    Run(2.7f);
    Press("Video");
    EXPECT_EQ(SV::iTotalCoins(), 100);
    // The coins move only here, from 100 to 600; showing the video paid nothing.
    ads_.FinishVideo();
    EXPECT_EQ(SV::iTotalCoins(), 600);
    Press("MG");
    // The cast is valid only while the recording browser is the installed one. The check for an
    // empty list must come before back(), which needs an element.
    auto& browser = static_cast<engine::RecordingBrowser&>(engine::Platform::Browser());
    ASSERT_FALSE(browser.opened().empty());
    EXPECT_NE(browser.opened().back().find("/store/apps/dev?id="), std::string::npos);
}

TEST_F(HudTest, TheReloadTextGrowsAndStartsAgain) {
    StartPlay(2);
    hud_->OnReloadStart();
    EXPECT_EQ(hud_->txt_Reload->text, "");
    std::vector<std::string> seen;
    // Each frame of 0.16 seconds adds one character. The full text has 12, so it is complete at
    // index 11, and index 12 starts again with a single letter.
    for (int i = 0; i < 14; ++i) {
        Frames(1, 0.16f);
        seen.push_back(hud_->txt_Reload->text);
    }
    EXPECT_EQ(seen[0], "R");
    EXPECT_EQ(seen[11], "Reloading...");
    EXPECT_EQ(seen[12], "R");
    EXPECT_EQ(seen[13], "Re");
    hud_->OnReloadEnd();
    // The end of the reload stops the growth but does not clear the text, so the last "Re" stays.
    Frames(3, 0.16f);
    EXPECT_EQ(hud_->txt_Reload->text, "Re");
}

TEST_F(HudTest, ScoresAddUpToTheMissionsCoinsAndHeadShotsFlashTheIndicator) {
    StartPlay(2);
    hud_->UpdateScoreForLevel(750);
    hud_->UpdateScoreForLevel(500);
    EXPECT_EQ(SV::_iRewardsInLevel, 1250);
    // The head shot is reported to the star manager, not to the HUD, so this also covers the link
    // between them.
    stars_->OnHeadShot();
    Frames(1);
    EXPECT_FLOAT_EQ(hud_->obj_HeadShot->GetComponent<engine::ui::Image>()->color.a, 1.0f);
    Run(1.4f);
    EXPECT_FLOAT_EQ(hud_->obj_HeadShot->GetComponent<engine::ui::Image>()->color.a, 0.0f);
}

}  // namespace
}  // namespace missiontest
