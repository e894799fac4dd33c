// The whole campaign through the menus with the real `hardcover` binary, from a fresh store:
// every mission in turn, the themes' locks opened by the stars the bot earns, and a second run
// with the same seed writing the same event log byte for byte.
#include "CampaignRunSupport.h"

#include "state/MissionTable.h"

namespace {

using namespace hc_campaign;
using SV = StaticVariables;

// The missions that the bot must win in a row from a fresh store: all of them, ending with the
// whole campaign done. (Lower it only while a mission has no layout.)
constexpr int kCampaignMissions = 55;

// ---- the whole campaign ----

std::string FirstDifference(const fs::path& a, const fs::path& b) {
    std::ifstream fa(a), fb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        const bool ga = static_cast<bool>(std::getline(fa, la));
        const bool gb = static_cast<bool>(std::getline(fb, lb));
        if (!ga && !gb) return "";
        if (la != lb || ga != gb)
            return "line " + std::to_string(line) + ":\n  " + (ga ? la : "(end)") + "\n  " +
                   (gb ? lb : "(end)");
    }
}

TEST_F(CampaignRunTest, FromAFreshStoreTheBotPlaysTheCampaignAndTwoRunsWriteTheSameBytes) {
    // Both runs side by side; a fixed device clock is what --deterministic gives them.
    GameRun a = NewRun("a"), b = NewRun("b");
    const std::vector<std::string> args = {"--missions", "55", "--frames", "2000000"};
    Start(a, args);
    Start(b, args);
    Wait(a);
    Wait(b);

    // Every mission in turn, each won, the locks opened by the stars the bot earned (replays
    // for stars may come between).
    std::vector<int> firstWins;
    for (const auto& e : a.Of("outcome"))
        if (e.value("result", "") == "complete") {
            const int m = e.value("mission", 0);
            if (std::find(firstWins.begin(), firstWins.end(), m) == firstWins.end())
                firstWins.push_back(m);
        }
    std::vector<int> inTurn;
    for (int m = 1; m <= static_cast<int>(firstWins.size()); ++m) inTurn.push_back(m);
    EXPECT_EQ(firstWins, inTurn) << a.Verdict();
    ASSERT_GE(static_cast<int>(firstWins.size()), kCampaignMissions) << a.Verdict() << "\n"
                                                                     << a.errors;
    const int won = static_cast<int>(firstWins.size());
    if (won == SV::i_TotalLevels) {
        EXPECT_EQ(a.exitCode, 0) << a.errors;
        EXPECT_EQ(a.Verdict(), "all 55 missions done");
    } else {
        // It stops, plainly and as a failure, at the first mission that has no layout yet.
        if (!ContentDir().empty()) engine::SetContentDir(ContentDir());
        EXPECT_FALSE(MissionTable::IsPlayable(won + 1)) << a.Verdict();
        EXPECT_EQ(a.exitCode, 3);
        EXPECT_EQ(a.Verdict(), "mission " + std::to_string(won + 1) + " cannot be played yet");
        EXPECT_NE(a.errors.find("autoplay gave up: mission " + std::to_string(won + 1) +
                                " cannot be played yet"),
                  std::string::npos)
            << a.errors;
    }
    UseStore(a);
    EXPECT_EQ(SV::iUnlockedLevel(), std::min(won + 1, static_cast<int>(SV::i_TotalLevels)));
    for (int m = 1; m <= won; ++m) EXPECT_GE(SV::GetLevelStars(m), 1) << "mission " << m;
    CloseStore();

    // The second run, byte for byte; the wall-time fields are left out of both.
    EXPECT_EQ(a.exitCode, b.exitCode);
    EXPECT_EQ(FirstDifference(a.Events(), b.Events()), "");
    for (const auto& e : a.Of("scene_loaded")) EXPECT_FALSE(e.contains("load_ms")) << e.dump();
}

}  // namespace
