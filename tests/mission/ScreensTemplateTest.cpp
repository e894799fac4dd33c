// The game's own screens template: it loads, every reference resolves, and a mission played
// through it ends on each result page with its buttons working.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "MissionTestSupport.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "mission/LevelCompletedAnimationHandler.h"
#include "mission/LevelFailedAnimationHandler.h"
#include "mission/MissionStartRefusal.h"
#include "menu/EscapeKey.h"
#include "state/StaticVariables.h"

namespace missiontest {
namespace {

using SV = StaticVariables;

// Plays short missions on the game's MissionScreens template and checks the pages, texts and
// stored values they lead to. SetUp fills a temporary content folder, creates the managers,
// instantiates the template and brings the HUD into play with the clock running. No level manager
// exists unless a case adds one, so the cases call the outcome on GamePlayManager themselves. They
// press buttons by object name and then run enough frames for the staging to finish, since presses
// during a page's entry are dropped.
class ScreensTemplateTest : public MissionTest {
protected:
    void SetUp() override {
        MissionTest::SetUp();
        // The screens and star records of the real content, beside the fixtures' scenes.
        namespace fs = std::filesystem;
        // Its own folder per process: ctest runs the cases of this file side by side.
        const fs::path dir = fs::path(::testing::TempDir()) / ("hc_mission_screens_" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would make the copies fail, because
        // copy_file does not overwrite by default.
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
        // The only scene in the folder: the cases that leave a mission end in it, and the menu
        // scene is checked by name without being opened.
        fs::copy_file(fs::path(HC_MISSION_FIXTURES) / "scenes/LoadingScene.json",
                      dir / "scenes/LoadingScene.json");
        // Replaces the fixture folder chosen by the base SetUp, and must come before the template
        // is loaded from it.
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
        // The HUD and the timer come with the template, and they get one frame to start before the
        // calls below use them.
        Frames(1);
        InGameUIManager::Instance->SlideTopCinematicOut();
        // There is no level manager here to start the clock, so it is set by hand; 120 seconds
        // read as 02:00.
        Timer().UpdateTime(120);
        Timer().SetTimerUpdateValues(true);
    }
    // Runs whole frames of a hundredth of a second: 0.3 seconds make about 30 frames, and less
    // than 0.01 makes none.
    static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 100.0f), 0.01f); }
    engine::GameObject* screens_ = nullptr;
};

TEST_F(ScreensTemplateTest, ACompletedMissionEndsOnTheCompletionPageAndLeavesThroughLoading) {
    ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_EQ(engine::ui::ReadText("TimerText"), "02:00");
    EXPECT_TRUE(engine::ui::PressButton("Pause"));
    // Longer than the pause page's entry, which must be over before Resume counts.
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
    // A completed mission pays its whole score; compare the failed mission below.
    EXPECT_EQ(SV::iTotalCoins(), 300);
    EXPECT_EQ(SV::iUnlockedLevel(), 2);
    EXPECT_EQ(engine::ui::ReadText("Line"), "Push through the slum to the last cover");
    EXPECT_TRUE(engine::ui::PressButton("Next"));
    RunFor(0.3f);
    // The button only notes where to go: the menu scene and its level selection are stored, while
    // the active scene is the loading one.
    EXPECT_TRUE(SV::IsLoadLevelSelection);
    EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene");
    EXPECT_EQ(engine::World::Get().ActiveScene().name(), "LoadingScene");
}

TEST_F(ScreensTemplateTest, AFailedMissionEndsOnTheFailurePage) {
    InGameUIManager::Instance->UpdateScoreForLevel(1001);
    // Set before the failure is reported; the page shows it word for word.
    SV::str_LevelFailedReason = "Keep eye on time!!";
    Outcome().OnLevelFailed();
    RunFor(3.2f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelFail);
    EXPECT_EQ(engine::ui::ReadText("Reason"), "Keep eye on time!!");
    // A failed mission pays half its score, cut to whole coins: 1001 gives 500.
    EXPECT_EQ(SV::iTotalCoins(), 500);
    EXPECT_TRUE(engine::ui::PressButton("Retry"));
    RunFor(0.3f);
    // Retry goes by way of the gun selection, where Next on the completion page asks for the level
    // selection.
    EXPECT_TRUE(SV::IsLoadGunSelection);
}

TEST_F(ScreensTemplateTest, EscapePausesTheMissionAndResumesItButDoesNothingBetweenCovers) {
    ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::Pause);
    // Escape opens the page with the same entry as the button, so it needs the same wait before
    // the second press can resume.
    RunFor(2.8f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Pause);
    EXPECT_TRUE(Find("PausePage")->activeSelf());
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::Resume);
    RunFor(0.9f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::InGame);
    // Running between covers, like the pause button.
    InGameUIManager::Instance->SlideTopCinematicIn();
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::None);
    // Time for a wrongly started pause page or a quit request to show itself.
    RunFor(0.5f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None);
    EXPECT_FALSE(engine::Application::IsQuitRequested()) << "Escape never quits a mission";
}

// A scene whose level manager has no layout for the selected mission: the player is told, the
// life the start took comes back, and one button leads to the mission strip.
TEST_F(ScreensTemplateTest, AMissionThatCannotStartSaysSoGivesTheLifeBackAndLeadsToTheMissionStrip) {
    // Four lives left and one recorded as taken by the start: the refusal must bring the count to
    // 5.
    ASSERT_TRUE(SV::iHealth(4));
    SV::iLivesTakenByStart = 1;
    engine::World::Get().ActiveScene().CreateObject("Level").AddComponent<LevelManager>();
    Frames(1);
    ASSERT_NE(MissionStartRefusal::Instance.Get(), nullptr);
    EXPECT_TRUE(MissionStartRefusal::Instance->refused);
    EXPECT_TRUE(Find("CannotStart")->activeSelf());
    EXPECT_EQ(TakeErrors("no layout at index 0 for mission 1").size(), 1u);
    ASSERT_NE(MissionStartRefusal::Instance->txt_Reason.Get(), nullptr);
    const std::string reason = MissionStartRefusal::Instance->txt_Reason->text;
    // Only fragments of the message are checked, so the wording around them can change.
    EXPECT_NE(reason.find("cannot be played"), std::string::npos) << reason;
    EXPECT_NE(reason.find("given back"), std::string::npos) << reason;
    EXPECT_EQ(SV::iHealth(), 5);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None) << "nothing runs behind the message";
    EXPECT_FALSE(Find("HUD")->activeSelf());
    ASSERT_EQ(Events("mission_refused").size(), 1u);
    // Asked again (a second failing part), nothing more is given.
    MissionStartRefusal::Refuse("again");
    EXPECT_EQ(SV::iHealth(), 5);
    EXPECT_EQ(Events("mission_refused").size(), 1u);

    EXPECT_TRUE(engine::ui::PressButton("BackToMissions"));
    RunFor(0.3f);
    EXPECT_EQ(engine::World::Get().ActiveScene().name(), "LoadingScene");
    EXPECT_EQ(SV::sSceneToBeLoaded, "MenuScene");
    EXPECT_TRUE(SV::IsLoadLevelSelection);
    // The two flags choose the menu page, so the mission strip needs this one to stay off.
    EXPECT_FALSE(SV::IsLoadGunSelection);
}

// From portrait phones to 21:9, the HUD's pieces and the pause page's buttons lie whole on
// the screen and apart (at 4:3 the timer used to sit on the health bar).
TEST_F(ScreensTemplateTest, EveryScreenShapeShowsTheHudAndThePausePageWholeAndApart) {
    using engine::ui::Rect;
    Find("CoverFrame")->SetActive(true);  // shown while the player is at a cover
    // A failed assertion inside the lambda returns from the lambda alone, so the remaining screen
    // sizes are still checked.
    auto check = [&](glm::ivec2 size, const std::vector<std::string>& paths) {
        engine::ui::Canvas::SetScreenSize(size);
        // Read after the new screen size is set, because the rectangles are compared in canvas
        // units and not in pixels.
        const engine::Vec2 screen = engine::ui::Canvas::Of(*screens_)->size();
        std::vector<std::pair<std::string, Rect>> seen;
        for (const std::string& path : paths) {
            const engine::Transform* t = screens_->transform().Find(path);
            ASSERT_NE(t, nullptr) << path;
            ASSERT_TRUE(t->gameObject().activeInHierarchy()) << path;
            const Rect r = t->gameObject().GetComponent<engine::ui::RectTransform>()->canvasRect();
            const std::string at = path + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
            // Half a unit of slack keeps rounding from counting as a cut edge.
            EXPECT_TRUE(r.min.x >= -0.5f && r.min.y >= -0.5f && r.max.x <= screen.x + 0.5f && r.max.y <= screen.y + 0.5f)
                << at << " is cut off";
            // Each piece is compared with those before it, which covers every pair once: five
            // paths give 4 + 3 + 2 + 1 = 10 pairs.
            for (const auto& [other, o] : seen) {
                const Rect both = Rect::Intersect(r, o);
                // An overlap needs both width and height, so pieces that only share an edge or a
                // column pass.
                EXPECT_FALSE(both.width() > 0.5f && both.height() > 0.5f) << at << " overlaps " << other;
            }
            seen.emplace_back(path, r);
        }
    };
    // In order: 16:9, a portrait phone, two sizes of 4:3, and 21:9.
    const glm::ivec2 sizes[] = {{1280, 720}, {720, 1280}, {800, 600}, {1024, 768}, {2520, 1080}};
    for (const glm::ivec2 size : sizes)
        check(size, {"HUD/PortraitFrame", "HUD/LifeFrame", "HUD/CoverFrame", "HUD/TimerBack", "HUD/Pause"});
    ASSERT_TRUE(engine::ui::PressButton("Pause"));
    // The buttons are measured at rest, after the entry has brought them to their places.
    RunFor(2.8f);
    for (const glm::ivec2 size : sizes)
        check(size, {"PausePage/Resume", "PausePage/Home", "PausePage/Retry", "PausePage/Sounds", "PausePage/MG",
                     "PausePage/Video"});
    // The screen size is static and outlives this case, so it is put back for the tests that
    // follow in the same process.
    engine::ui::Canvas::SetScreenSize({1280, 720});
}

}  // namespace
}  // namespace missiontest
