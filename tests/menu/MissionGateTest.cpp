// Play on the gun page of a mission the mission table gives no layout: nothing is taken, nothing
// loads, the notice says so and the page stays; and the table reader refuses a broken table
// with the file and the place, which leaves no mission startable rather than crashing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "MenuTestSupport.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/ui/CanvasGroup.h"
#include "state/MissionTable.h"
#include "state/StaticVariables.h"

namespace menutest {
namespace {

using SV = StaticVariables;
using S = ePOPUP_STATE;
namespace fs = std::filesystem;

// Mission 2 has no layout yet; 1 has.
constexpr const char* kTable =
    R"({"missions": [{"mission": 1, "layout": "Mission1"}, {"mission": 2}]})";

// Adds a throw-away content folder and a hand-made notice to the menu scene. UseContent has to run
// before OnGunPageOf so that the Play press is judged against the test's own mission table. Tests
// that never call UseContent leave dir_ empty.
class MissionGateTest : public MenuTest {
protected:
    void TearDown() override {
        // The base ends the scene before the folder it may have read from is deleted. An empty
        // dir_ means no folder was ever made.
        MenuTest::TearDown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A content folder with the fixtures' loading scene and `table` as the mission table
    // (none when null).
    void UseContent(const char* table) {
        // The name is picked once per test from the clock's tick count, so the loop over broken
        // tables reuses one folder and TearDown has just one to delete.
        if (dir_.empty())
            dir_ = fs::temp_directory_path() /
                   ("hc_missiongate_" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        // Starting from an empty folder matters on the second call: copy_file refuses to
        // overwrite, so a build.json left from the previous case would make it throw.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "data");
        fs::copy_file(fs::path(HC_MENU_FIXTURES) / "build.json", dir_ / "build.json");
        fs::copy_file(fs::path(HC_MENU_FIXTURES) / "scenes" / "LoadingScene.json",
                      dir_ / "scenes" / "LoadingScene.json");
        // The temporary stream closes at the end of this statement, so the table is fully on disk
        // before the folder becomes the content folder.
        if (table) std::ofstream(dir_ / "data" / "missions.json") << table;
        engine::SetContentDir(dir_);
    }
    // The menu with its not-ready notice on the gun page, on the gun page of `mission`.
    void OnGunPageOf(int mission) {
        Build();
        // The notice is added after the scene went live, so it is handed to the controller by
        // hand. It starts transparent and inactive, which means an alpha of 1 later must come from
        // the Play press.
        notice_ = &Object("NotReadyNotice", s_.gunPage);
        notice_->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.0f;
        notice_->SetActive(false);
        s_.menu->obj_NotReadyNotice = notice_;
        Run(2.0f);
        // The unlocked level never goes below 1. For mission 2 both values become 2, so the
        // selected mission is also an open one.
        SV::iUnlockedLevel(std::max(mission, 1));
        SV::iSelectedLevel(mission);
        s_.menu->OnButtonClick("Play");
        Run(1.5f);
        s_.menu->OnButtonClick("GunSelect");
        Run(1.5f);
        // A failed ASSERT leaves only this helper, not the test that called it; the test would
        // carry on from the wrong page.
        ASSERT_EQ(State(), S::GunSelection);
    }
    float NoticeAlpha() const { return notice_->GetComponent<engine::ui::CanvasGroup>()->alpha; }

    fs::path dir_;
    engine::GameObject* notice_ = nullptr;
};

TEST_F(MissionGateTest, PlayOnAMissionWithoutALayoutTakesNothingLoadsNothingAndSaysSo) {
    UseContent(kTable);
    SV::iHealth(10);
    OnGunPageOf(2);
    // Kept for comparison instead of expecting an empty string, because the check is that Play
    // leaves the value alone, whatever it was.
    const std::string handOver = SV::sSceneToBeLoaded;
    s_.menu->OnButtonClick("Play");
    EXPECT_EQ(State(), S::GunSelection) << "the page keeps its buttons";
    EXPECT_EQ(SV::iHealth(), 10) << "no life taken";
    EXPECT_FALSE(s_.reduceIndicator->activeSelf()) << "no lives-cost label either";
    EXPECT_TRUE(notice_->activeSelf());
    EXPECT_FLOAT_EQ(NoticeAlpha(), 1.0f);
    // The same wait is enough for mission 1 to reach the loading scene at the end of this test, so
    // a load started by mistake would show by now.
    Run(1.5f);
    EXPECT_EQ(State(), S::GunSelection);
    EXPECT_EQ(SV::sSceneToBeLoaded, handOver) << "nothing asked to load";
    EXPECT_NEAR(s_.menu->alphaVal, 0.0f, 1e-4f) << "the screen never faded out";
    // A second tap shows the notice afresh; then it fades away on its own.
    s_.menu->OnButtonClick("Play");
    // Counted from the second tap. A timer still running from the first would already be 1.4 s
    // past the show time here (1.5 s before, less the 0.1 s).
    Run(MenuHandler::kNotReadyShowTime - 0.1f);
    EXPECT_TRUE(notice_->activeSelf());
    // Ends 0.2 s after the fade should be over: 0.1 s of showing was left, and 0.3 s is added to
    // the fade.
    Run(MenuHandler::kNotReadyFadeTime + 0.3f);
    EXPECT_FALSE(notice_->activeSelf());
    EXPECT_EQ(SV::iHealth(), 10);
    EXPECT_NE(engine::World::Get().ActiveScene().name(), "LoadingScene") << "still the menu";

    // Back to the strip and on to a mission that has its layout: that one starts.
    s_.menu->OnButtonClick("Back");
    Run(1.5f);
    ASSERT_EQ(State(), S::LevelSelection);
    SV::iSelectedLevel(1);
    s_.menu->OnButtonClick("GunSelect");
    Run(1.5f);
    ASSERT_EQ(State(), S::GunSelection);
    s_.menu->OnButtonClick("Play");
    // Read before any frame runs: the life is taken inside the click itself, not during the fade
    // that follows.
    EXPECT_EQ(SV::iHealth(), 9);
    EXPECT_FALSE(notice_->activeSelf());
    Run(1.5f);
    EXPECT_EQ(engine::World::Get().ActiveScene().name(), "LoadingScene");
}

TEST_F(MissionGateTest, AMissingOrBrokenTableStartsNoMissionAndSaysWhichFileOnce) {
    struct Case {
        const char* what;
        const char* table;  // null: no file
        const char* message;
    };
    const Case cases[] = {
        {"no table", nullptr, "data/missions.json: file not found"},
        {"not JSON", R"({"missions": [)", "data/missions.json: /: not valid JSON"},
        {"a layout that is no name", R"({"missions": [{"mission": 1, "layout": 3}]})",
         "/missions/0/layout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseContent(c.table);
        SV::iHealth(10);
        OnGunPageOf(1);
        s_.menu->OnButtonClick("Play");
        s_.menu->OnButtonClick("Play");
        Run(1.0f);
        EXPECT_EQ(SV::iHealth(), 10);
        EXPECT_EQ(State(), S::GunSelection);
        EXPECT_TRUE(notice_->activeSelf());
        // An ASSERT, since the next line indexes errors_[0].
        ASSERT_EQ(errors_.size(), 1u) << "one message for the folder, not one per tap";
        EXPECT_NE(errors_[0].find(c.message), std::string::npos) << errors_[0];
        errors_.clear();
        // Each case builds its own scene. The pointers in s_ refer to objects of the world just
        // reset, so they are cleared with it.
        engine::World::Get().Reset();
        s_ = MenuScene{};
    }
}

TEST_F(MissionGateTest, TheTableReaderRefusesABrokenTableNamingThePlace) {
    const struct {
        const char* table;
        const char* place;
    } cases[] = {
        {R"([1, 2])", "/: expected an object"},
        {R"({"scenes": []})", "/missions: expected a list"},
        {R"({"missions": [7]})", "/missions/0: expected a mission row"},
        {R"({"missions": [{"name": "No Number"}]})", "/missions/0/mission"},
        {R"({"missions": [{"mission": 56}]})",
         "/missions/0/mission: expected a mission number from 1 to 55"},
        {R"({"missions": [{"mission": 3}, {"mission": 3}]})",
         "/missions/1/mission: mission 3 has a row already"},
        {R"({"missions": [{"mission": 1, "layout": ""}]})", "/missions/0/layout"},
        {R"({"missions": [{"mission": 1, "layout": "../Mission1"}]})", "/missions/0/layout"},
        {R"({"format": 2, "missions": []})", "/format"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        std::string error;
        EXPECT_FALSE(MissionTable::Parse(c.table, "missions.json", &error));
        EXPECT_NE(error.find("missions.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.place), std::string::npos) << error;
    }
    std::string error;
    const auto table = MissionTable::Parse(
        R"({"missions": [{"mission": 1, "layout": "Mission1", "name": "Assault Journey", "kinds": ["assault"]}, {"mission": 2}]})",
        "missions.json", &error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->LayoutOf(1), "Mission1");
    // Mission 2 has a row without a layout, 3 has no row, and 0, -1 and 56 are outside 1 to 55;
    // all of them answer with an empty name.
    for (int mission : {2, 3, 0, -1, 56}) EXPECT_EQ(table->LayoutOf(mission), "") << mission;
}

TEST_F(MissionGateTest, TheGamesOwnTableReadsAndItsPlayableMissionsAreTheOnesWithALayout) {
    engine::SetContentDir(HC_SOURCE_CONTENT_DIR);
    std::string error;
    const auto table =
        MissionTable::Read(fs::path(HC_SOURCE_CONTENT_DIR) / MissionTable::kFile, &error);
    ASSERT_TRUE(table) << error;
    int playable = 0;
    for (int mission = 1; mission <= SV::i_TotalLevels; ++mission) {
        // Compares two routes to the same file: the table read here directly, and the lookup that
        // goes through the content folder set above.
        EXPECT_EQ(MissionTable::IsPlayable(mission), !table->LayoutOf(mission).empty()) << mission;
        playable += MissionTable::IsPlayable(mission);
    }
    EXPECT_TRUE(MissionTable::IsPlayable(1)) << "the first mission is played by the bot";
    EXPECT_GT(playable, 0);
}

}  // namespace
}  // namespace menutest
