// The themes' locks through the menus with the real `hardcover` binary: from a store where the
// theme's missions are done, the bot's completion of the last one opens the next theme only with
// the stars it needs, and the mission strip then shows the theme's first tile and its lock panel
// so.
#include "CampaignRunSupport.h"

#include "engine/ui/Ui.h"
#include "selection/LevelDetails.h"
#include "selection/LevelSelectionAnimationHandler.h"

namespace {

using namespace hc_campaign;
using SV = StaticVariables;

// ---- the themes' locks ----

struct Lock {
    int last;    // the theme's last mission before the lock
    int needed;  // stars that open the next theme
};
struct LockCase {
    Lock lock;
    int stars;  // the fixture's total
};
void PrintTo(const LockCase& c, std::ostream* os) {
    *os << "after mission " << c.lock.last << ", " << c.stars << " stars";
}

class ThemeLockTest : public CampaignRunTest, public ::testing::WithParamInterface<LockCase> {
protected:
    // A returning player: missions 1 to `last` done, the stars spread over them with three on
    // `last` itself (so its replay cannot change the total), and `last` the highest open.
    static void WriteFixture(const LockCase& c) {
        const int last = c.lock.last;
        int missing = 3 * last - c.stars;
        std::vector<int> stars(last, 3);
        for (int n = 0; missing > 0; n = (n + 1) % (last - 1))
            if (stars[n] > 0) {
                --stars[n];
                --missing;
            }
        for (int n = 1; n <= last; ++n) SV::RaiseLevelStars(n, stars[n - 1]);
        SV::iUnlockedLevel(last);
        SV::iSelectedLevel(last);
        engine::Prefs::SetInt("FIRST_TIME_DATA", 1);
    }
    // The real menu scene on this store, opened on the mission strip as after a mission's Next.
    static void OpenStrip() {
        if (!ContentDir().empty()) engine::SetContentDir(ContentDir());
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        SV::ResetToDefaults();
        SV::IsLoadLevelSelection = true;
        const engine::LoadResult loaded = engine::SceneManager::LoadScene("MenuScene");
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        Seconds(2.0f);
        ASSERT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelSelection);
    }
    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    static LevelDetails* Tile(int n) {
        engine::GameObject* go =
            engine::World::Get().ActiveScene().FindAny("Level" + std::to_string(n));
        return go ? go->GetComponent<LevelDetails>() : nullptr;
    }
};

TEST_P(ThemeLockTest, TheBotsCompletionOpensTheNextThemeOnlyWithEnoughStars) {
    const LockCase c = GetParam();
    const int first = c.lock.last + 1;
    const bool opens = c.stars >= c.lock.needed;
    GameRun run = NewRun("run");
    UseStore(run);
    WriteFixture(c);
    ASSERT_EQ(SV::GetTotalStars(), c.stars);
    CloseStore();

    // Through the menus: the strip, the highest open tile, the gun page, the mission, Next.
    Start(run, {"--missions", "1", "--frames", "30000"});
    Wait(run);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto outcomes = run.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << run.errors;
    EXPECT_EQ(outcomes[0].value("mission", 0), c.lock.last);
    EXPECT_EQ(outcomes[0].value("result", ""), "complete");
    std::vector<std::string> presses;
    for (const auto& e : run.Bot("press")) {
        EXPECT_TRUE(e.value("acted", false)) << e.dump();
        const std::string b = e.value("button", "");
        if (b != "Ok" && b != "AdClose") presses.push_back(b);
    }
    const std::vector<std::string> route = {
        "Claim", "Play", "LevelButton_" + std::to_string(c.lock.last), "Play", "Next"};
    EXPECT_EQ(presses, route);
    EXPECT_EQ(run.Verdict(), opens ? "mission " + std::to_string(first) + " open"
                                   : "mission " + std::to_string(first) + " stays locked: " +
                                         std::to_string(c.stars) + " stars of the " +
                                         std::to_string(c.lock.needed) + " that open it");

    UseStore(run);
    EXPECT_EQ(SV::GetTotalStars(), c.stars)
        << "the fixture's three stars on the replayed mission hold";
    EXPECT_EQ(SV::iUnlockedLevel(), opens ? first : c.lock.last);

    // The strip as the player sees it now: the theme's first tile and its lock panel.
    OpenStrip();
    ASSERT_NE(Tile(first), nullptr);
    EXPECT_EQ(Tile(first)->isLocked, !opens);
    if (opens) {
        EXPECT_EQ(Tile(first)->_iLevelNo, 1) << "numbered within its theme";
    }
    EXPECT_TRUE(Tile(first + 1)->isLocked);
    auto* handler = engine::World::Get()
                        .ActiveScene()
                        .FindAny("LevelSelectionPage")
                        ->GetComponent<LevelSelectionAnimationHandler>();
    ASSERT_NE(handler, nullptr);
    engine::GameObject* lock = first == SV::_iTheme2FirstLevel ? handler->Obj_Theme2Lock.Get()
                                                               : handler->Obj_Theme3Lock.Get();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetComponent<engine::ui::Image>()->color,
              opens ? LevelSelectionAnimationHandler::kOpenColor
                    : LevelSelectionAnimationHandler::kLockedColor);
    // A tap on the tile: the gun page of the theme's first mission, or nothing at all.
    engine::ui::PressButton("LevelButton_" + std::to_string(first));
    Seconds(2.0f);
    if (opens) {
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
        EXPECT_EQ(SV::iSelectedLevel(), first);
    } else {
        EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::LevelSelection);
        EXPECT_EQ(SV::iSelectedLevel(), c.lock.last);
    }
}

// Theme 2 opens at 28 stars after mission 15; theme 3 at 75 after mission 35.
INSTANTIATE_TEST_SUITE_P(Locks, ThemeLockTest,
                         ::testing::Values(LockCase{{15, SV::i_StarsToUnlockTheme2}, 27},
                                           LockCase{{15, SV::i_StarsToUnlockTheme2}, 28},
                                           LockCase{{35, SV::i_StarsToUnlockTheme3}, 74},
                                           LockCase{{35, SV::i_StarsToUnlockTheme3}, 75}),
                         [](const ::testing::TestParamInfo<LockCase>& p) {
                             return "After" + std::to_string(p.param.lock.last) + "With" +
                                    std::to_string(p.param.stars);
                         });

// One star short, a player replays the open mission with the fewest stars for the rest; the
// bot does so once its completion of mission 15 has left the lock shut, the star it earns opens
// mission 16 on that replay's completion, and 16 is the second mission it wins (the replay does
// not count).
TEST_F(ThemeLockTest, OneStarShortTheBotReplaysTheMissionWithTheFewestStarsAndOpensTheTheme) {
    GameRun run = NewRun("run");
    UseStore(run);
    WriteFixture({{15, SV::i_StarsToUnlockTheme2}, 27});
    int fewest = 1;
    for (int n = 1; n <= 15; ++n)
        if (SV::GetLevelStars(n) < SV::GetLevelStars(fewest)) fewest = n;
    const int before = SV::GetLevelStars(fewest);
    ASSERT_LT(before, 3);
    CloseStore();

    Start(run, {"--missions", "2", "--frames", "60000"});
    Wait(run);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::vector<std::string> tiles;
    std::string replayWhy;
    for (const auto& e : run.Bot("press"))
        if (e.value("button", "").rfind("LevelButton_", 0) == 0) {
            tiles.push_back(e.value("button", ""));
            if (tiles.size() == 2) replayWhy = e.value("why", "");
        }
    EXPECT_EQ(tiles,
              (std::vector<std::string>{"LevelButton_15", "LevelButton_" + std::to_string(fewest),
                                        "LevelButton_16"}));
    EXPECT_EQ(replayWhy,
              "replay for stars: mission 16 stays locked: 27 stars of the 28 that open it");
    EXPECT_EQ(run.Verdict(), "mission 17 open");

    UseStore(run);
    EXPECT_GT(SV::GetLevelStars(fewest), before);
    EXPECT_GE(SV::GetTotalStars(), SV::i_StarsToUnlockTheme2);
    EXPECT_EQ(SV::iUnlockedLevel(), 17);
}

}  // namespace
