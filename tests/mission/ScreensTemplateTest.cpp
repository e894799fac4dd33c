// The game's own screens template: it loads, every reference resolves, and a mission played
// through it ends on each result page with its buttons working.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "MissionTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Ui.h"
#include "mission/LevelCompletedAnimationHandler.h"
#include "mission/LevelFailedAnimationHandler.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using SV = StaticVariables;

class ScreensTemplateTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // The screens and star records of the real content, beside the fixtures' scenes.
        namespace fs = std::filesystem;
        // Its own folder per process: ctest runs the cases of this file side by side.
        const fs::path dir = fs::path(::testing::TempDir()) / ("hc_mission_screens_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "templates");
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "scenes");
        const fs::path content(HC_CONTENT_SOURCE_DIR);
        fs::copy_file(content / "templates/MissionScreens.json",
                      dir / "templates/MissionScreens.json");
        // The radar's marker, which the HUD copies for each enemy.
        fs::copy_file(content / "templates/RadarBlip.json", dir / "templates/RadarBlip.json");
        fs::copy_file(content / "data/star_records.json", dir / "data/star_records.json");
        fs::copy_file(fs::path(HC_MISSION_FIXTURES) / "build.json", dir / "build.json");
        fs::copy_file(fs::path(HC_MISSION_FIXTURES) / "scenes/LoadingScene.json",
                      dir / "scenes/LoadingScene.json");
        engine::SetContentDir(dir);
        const engine::LoadResult loaded = engine::Templates::Load("MissionScreens");
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        engine::GameObject& managers = engine::World::Get().ActiveScene().CreateObject("Managers");
        managers.AddComponent<GamePlayManager>();
        StarRewardsManager* stars = engine::World::Get()
                                        .ActiveScene()
                                        .CreateObject("Stars")
                                        .AddComponent<StarRewardsManager>();
        SV::iSelectedLevel(1);
        stars->ResetData();
        screens_ = engine::Instantiate(*engine::Templates::Get("MissionScreens"));
        ASSERT_TRUE(screens_);
        // Mission 1's instructions were seen before.
        engine::Prefs::SetInt("Ins_1", 1);
        Frames(1);
        InGameUIManager::Instance->SlideTopCinematicOut();
        Timer().UpdateTime(120);
        Timer().SetTimerUpdateValues(true);
    }
    static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 100.0f), 0.01f); }
    engine::GameObject* screens_ = nullptr;
};

TEST_F(ScreensTemplateTest, ACompletedMissionEndsOnTheCompletionPageAndLeavesThroughLoading) {
    ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_EQ(engine::ui::ReadText("TimerText"), "02:00");
    EXPECT_TRUE(engine::ui::PressButton("Pause"));
    RunFor(2.8f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Pause);
    EXPECT_EQ(engine::ui::ReadText("State"), "Sound On");
    EXPECT_TRUE(engine::ui::PressButton("Resume"));
    RunFor(0.9f);
    ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);

    InGameUIManager::Instance->UpdateScoreForLevel(300);
    Outcome().OnLevelComplete();
    RunFor(6.0f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelComplete);
    EXPECT_EQ(SV::GetLevelStars(1), 2) << "completed with full health, no kills";
    EXPECT_EQ(SV::iTotalCoins(), 300);
    EXPECT_EQ(SV::iUnlockedLevel(), 2);
    EXPECT_EQ(engine::ui::ReadText("Line"), "Push through the slum to the last cover");
    EXPECT_TRUE(engine::ui::PressButton("Next"));
    RunFor(0.3f);
    EXPECT_TRUE(SV::IsLoadLevelSelection);
    EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene");
    EXPECT_EQ(engine::World::Get().ActiveScene().name(), "LoadingScene");
}

TEST_F(ScreensTemplateTest, AFailedMissionEndsOnTheFailurePage) {
    InGameUIManager::Instance->UpdateScoreForLevel(1001);
    SV::str_LevelFailedReason = "Keep eye on time!!";
    Outcome().OnLevelFailed();
    RunFor(3.2f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelFail);
    EXPECT_EQ(engine::ui::ReadText("Reason"), "Keep eye on time!!");
    EXPECT_EQ(SV::iTotalCoins(), 500);
    EXPECT_TRUE(engine::ui::PressButton("Retry"));
    RunFor(0.3f);
    EXPECT_TRUE(SV::IsLoadGunSelection);
}

}  // namespace
}  // namespace missiontest
