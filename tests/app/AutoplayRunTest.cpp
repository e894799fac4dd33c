// The real `hardcover` binary playing mission 1 headless: with --autoplay the bot wins it and
// the store shows the stars, coins and unlock; without it the player dies and the mission
// fails. The slum street's other missions are won and lost the same way: its assault missions,
// its sniper missions from the rooftop and its rocket missions; so are the sniper district's
// missions from the Lookout. Each run is a separate process with its own store and event log.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "state/StaticVariables.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::vector<nlohmann::json> events;
    std::string errors;
    std::vector<nlohmann::json> Of(const std::string& type) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events)
            if (e.value("type", "") == type) out.push_back(e);
        return out;
    }
};

class AutoplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised cases: "Case/Param"
        dir_ = fs::temp_directory_path() / ("hc-autoplay-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs the binary with `args` after the common ones (headless, seed, store, event log).
    RunResult Hardcover(std::vector<std::string> args) {
        std::vector<std::string> all = {HC_HARDCOVER_EXE, "--headless",
                                        "--seed",         "1",
                                        "--data-dir",     (dir_ / "data").string(),
                                        "--events",       (dir_ / "e.jsonl").string()};
        if (const char* content = std::getenv("HC_TEST_CONTENT"); content && *content) {
            all.push_back("--content");
            all.push_back(content);
        }
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        const std::string err = (dir_ / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        RunResult r;
        if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return r;
        }
        posix_spawn_file_actions_destroy(&io);
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream in(dir_ / "e.jsonl");
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            r.events.push_back(nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false));
        }
        std::ifstream errIn(err);
        r.errors.assign(std::istreambuf_iterator<char>(errIn), {});
        return r;
    }
    // Opens the run's store for reading through the game's own properties.
    void OpenStore() {
        std::string error;
        auto store = engine::OpenSqlitePrefStore((dir_ / "data" / "progress.db").string(), &error);
        ASSERT_TRUE(store) << error;
        engine::Prefs::Install(std::move(store));
    }

    fs::path dir_;
};

// No frames are gathered for drawing (the game plays the same; the drawing bridge is most of
// a headless frame's cost under the sanitizers). The frame cap only stops a run gone wrong.
const std::vector<std::string> kMissionOne = {"--mission", "1",        "--quit-after-outcome",
                                              "--no-draw", "--frames", "13000"};

TEST_F(AutoplayRunTest, TheBotWinsMissionOneAndTheStoreShowsIt) {
    std::vector<std::string> args = kMissionOne;
    args.push_back("--autoplay");
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "complete");
    EXPECT_EQ(outcomes[0].value("mission", 0), 1);
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u);
    const int earned = stars[0].value("stars", -1);
    EXPECT_GE(earned, 1);
    const auto rewards = r.Of("mission_rewards");
    ASSERT_FALSE(rewards.empty());
    EXPECT_GT(rewards.back().value("coins", 0), 0);

    // The bot acted through the screen: it read the instructions, chose targets, and never
    // paused or left the mission.
    int targets = 0, okPresses = 0;
    for (const auto& e : r.Of("autoplay")) {
        const std::string action = e.value("action", "");
        if (action == "target") ++targets;
        if (action == "press") {
            const std::string button = e.value("button", "");
            if (button == "Ok") ++okPresses;
            EXPECT_NE(button, "Pause");
        }
    }
    EXPECT_GT(targets, 0);
    EXPECT_EQ(okPresses, 5) << "mission 1's five instruction pages";

    OpenStore();
    EXPECT_EQ(StaticVariables::GetLevelStars(1), earned);
    EXPECT_EQ(StaticVariables::GetTotalStars(), earned);
    EXPECT_EQ(StaticVariables::iUnlockedLevel(), 2);
    EXPECT_EQ(StaticVariables::iTotalCoins(), rewards.back().value("total", -1));
    EXPECT_GT(StaticVariables::iTotalCoins(), 0);
}

TEST_F(AutoplayRunTest, WithoutTheBotTheCrouchedPlayerOutlastsTheFireAndTheClockFailsTheMission) {
    // The instructions are read (they hold the soldiers back), then nobody fires. Crouched
    // behind the sandbags the player is shielded: the rounds wear the cover down instead, and
    // it is the mission's clock that runs out. Its second chance waits for an answer with no
    // time limit; "Cancel" is pressed every few seconds over the window in which the clock
    // ends, and a press while the offer is not up does nothing.
    // Longer than the bot's runs: the whole of the mission's four minutes.
    std::vector<std::string> args = {"--mission", "1", "--quit-after-outcome", "--no-draw", "--frames", "18000"};
    for (int page = 0; page < 5; ++page) args.push_back("--press=Ok@" + std::to_string(8 + page));
    for (int t = 150; t <= 270; t += 3) args.push_back("--press=Cancel@" + std::to_string(t));
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "failed");
    EXPECT_EQ(outcomes[0].value("reason", ""), "Keep eye on time!!")
        << "a player crouched in cover does not die of the first covers' fire";
    bool refused = false;
    for (const auto& e : r.Of("second_chance"))
        if (e.value("step", "") == "answered") refused = e.value("answer", "") == "no";
    EXPECT_TRUE(refused);
    EXPECT_TRUE(r.Of("stars").empty());

    OpenStore();
    EXPECT_EQ(StaticVariables::GetLevelStars(1), 0);
    EXPECT_EQ(StaticVariables::iUnlockedLevel(), 1);
}

TEST_F(AutoplayRunTest, ThroughTheMenusANewPlayerWinsMissionOneAndSeesMissionTwoOpen) {
    // A fresh store and a fixed device clock: the welcome and the first day's bonus are due.
    const RunResult r = Hardcover({"--autoplay", "--missions", "1", "--no-draw", "--frames", "9000",
                                   "--clock", "2030-06-01 10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto done = r.Of("autoplay");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back().value("action", ""), "done");
    EXPECT_TRUE(done.back().value("success", false)) << done.back().dump();

    // Every page on the way, in order (other states may come between).
    std::vector<std::string> states;
    for (const auto& e : r.Of("popup_state")) states.push_back(e.value("new", ""));
    const std::vector<std::string> route = {"Menu",           "FirstTimePopUp", "DailyBonus",
                                            "LevelSelection", "GunSelection",   "Instructions",
                                            "LevelComplete",  "LevelSelection"};
    size_t at = 0;
    for (const std::string& s : states)
        if (at < route.size() && s == route[at]) ++at;
    EXPECT_EQ(at, route.size()) << "stopped before " << (at < route.size() ? route[at] : "");
    EXPECT_EQ(states.back(), "LevelSelection") << "the run ends on the mission strip";
    std::vector<std::string> scenes;
    for (const auto& e : r.Of("scene_loaded")) scenes.push_back(e.value("name", ""));
    EXPECT_EQ(scenes, (std::vector<std::string>{"StartScene", "MenuScene", "LoadingScene",
                                                "Slum city_Baking", "LoadingScene", "MenuScene"}));
    // Buttons only, each one pressed where it takes.
    for (const auto& e : done) {
        if (e.value("action", "") == "press") {
            EXPECT_TRUE(e.value("acted", false)) << e.dump();
        }
    }
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u);
    const auto rewards = r.Of("mission_rewards");
    ASSERT_FALSE(rewards.empty());

    OpenStore();
    // 1000 coins for the welcome, 1500 for the first day's bonus, then the mission's.
    EXPECT_EQ(StaticVariables::iTotalCoins(), 2500 + rewards.back().value("coins", 0));
    EXPECT_EQ(StaticVariables::GetLevelStars(1), stars[0].value("stars", -1));
    EXPECT_EQ(StaticVariables::iUnlockedLevel(), 2);
    EXPECT_EQ(StaticVariables::iHealth(), 9) << "mission 1 costs one of the ten lives";
    EXPECT_EQ(engine::Prefs::GetInt("FIRST_TIME_DATA", 0), 1);
    EXPECT_EQ(engine::Prefs::GetInt("IsDailyBonusClaimed", 0), 1);
    // The dates come from the clock given on the command line.
    EXPECT_EQ(engine::Prefs::GetString("CheckDailyBonus", "").rfind("2030-06-01 00:00:00", 0), 0u)
        << engine::Prefs::GetString("CheckDailyBonus", "");
}

// The other assault layouts of the slum street, each with its instruction pages on a first play.
// Each case is named "Mission<N>" after its mission, whatever the row.
int MissionOf(int mission) {
    return mission;
}
template <class Row>
int MissionOf(const Row& row) {
    return row.mission;
}
struct MissionName {
    template <class Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& p) const {
        return "Mission" + std::to_string(MissionOf(p.param));
    }
};

struct AssaultMission {
    int mission;
    int instructionPages;
};
void PrintTo(const AssaultMission& m, std::ostream* os) {
    *os << "mission " << m.mission;
}

class AssaultMissionRunTest : public AutoplayRunTest,
                              public ::testing::WithParamInterface<AssaultMission> {
protected:
    std::vector<std::string> Args() const {
        return {"--mission",
                std::to_string(GetParam().mission),
                "--quit-after-outcome",
                "--no-draw",
                "--frames",
                "16000"};
    }
};

TEST_P(AssaultMissionRunTest, TheBotWinsIt) {
    std::vector<std::string> args = Args();
    args.push_back("--autoplay");
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "complete");
    EXPECT_EQ(outcomes[0].value("mission", 0), GetParam().mission);
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_GE(stars[0].value("stars", -1), 1);
}

TEST_P(AssaultMissionRunTest, APlayerWhoNeverFiresDiesInIt) {
    std::vector<std::string> args = Args();
    for (int page = 0; page < GetParam().instructionPages; ++page)
        args.push_back("--press=Ok@" + std::to_string(8 + page));
    for (int t = 20; t <= 260; t += 3) args.push_back("--press=Cancel@" + std::to_string(t));
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "failed");
    EXPECT_EQ(outcomes[0].value("reason", ""), "Player died due to low health!!");
    EXPECT_TRUE(r.Of("stars").empty());
}

// Mission 3's street has civilians walking it: the bot clears it without hitting one, so the
// completion page ticks the civilians' goal.
TEST_F(AutoplayRunTest, TheBotClearsMissionThreeWithoutHarmingACivilian) {
    const RunResult r = Hardcover(
        {"--mission", "3", "--quit-after-outcome", "--no-draw", "--frames", "16000", "--autoplay"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u) << r.errors;
    bool civilianGoal = false;
    for (const auto& goal : stars[0]["goals"])
        if (goal.value("line", "") == "Dont Harm Civilians") {
            civilianGoal = true;
            EXPECT_TRUE(goal.value("met", false)) << "a civilian was hit";
        }
    EXPECT_TRUE(civilianGoal) << "mission 3's record has no civilians' goal";
}

// The sniper's missions: played from a perch through the scope, each with a head-shot goal.
struct SniperMission {
    int mission;
    int instructionPages;
    const char* failReason;  // what a player who only watches loses by
};
void PrintTo(const SniperMission& m, std::ostream* os) {
    *os << "mission " << m.mission;
}

class SniperMissionRunTest : public AutoplayRunTest,
                             public ::testing::WithParamInterface<SniperMission> {
protected:
    std::vector<std::string> Args() const {
        return {"--mission",
                std::to_string(GetParam().mission),
                "--quit-after-outcome",
                "--no-draw",
                "--frames",
                "16000"};
    }
};

TEST_P(SniperMissionRunTest, TheBotWinsItThroughTheScopeAndEarnsItsHeadShotStar) {
    std::vector<std::string> args = Args();
    args.push_back("--autoplay");
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "complete");
    EXPECT_EQ(outcomes[0].value("mission", 0), GetParam().mission);
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_GE(stars[0].value("stars", -1), 1);
    bool headShotGoal = false;
    for (const auto& goal : stars[0].value("goals", nlohmann::json::array()))
        if (goal.value("line", "").rfind("Achieve :", 0) == 0) {
            headShotGoal = true;
            EXPECT_TRUE(goal.value("met", false)) << goal.dump();
        }
    EXPECT_TRUE(headShotGoal) << stars[0].dump();

    // Through the screen only: the scope raised with the fire button, the zoom control pressed,
    // and a round for each press.
    int scope = 0, zoom = 0, fired = 0;
    for (const auto& e : r.Of("autoplay")) {
        const std::string action = e.value("action", "");
        scope += action == "scope";
        zoom += action == "zoom";
        fired += action == "fire";
    }
    EXPECT_EQ(scope, 1) << "the scope stays up once raised";
    EXPECT_GE(zoom, 1);
    EXPECT_GT(fired, 0);
    OpenStore();
    EXPECT_EQ(StaticVariables::GetLevelStars(GetParam().mission), stars[0].value("stars", -1));
    EXPECT_GE(engine::Prefs::GetInt("Ach_HeadShot", 0), 3);
}

TEST_P(SniperMissionRunTest, APlayerWhoOnlyWatchesLosesIt) {
    std::vector<std::string> args = Args();
    for (int page = 0; page < GetParam().instructionPages; ++page)
        args.push_back("--press=Ok@" + std::to_string(8 + page));
    for (int t = 20; t <= 260; t += 3) args.push_back("--press=Cancel@" + std::to_string(t));
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "failed");
    EXPECT_EQ(outcomes[0].value("reason", ""), GetParam().failReason);
    bool refused = false;
    for (const auto& e : r.Of("second_chance"))
        if (e.value("step", "") == "answered") refused = e.value("answer", "") == "no";
    EXPECT_TRUE(refused);
    EXPECT_TRUE(r.Of("stars").empty());
}

INSTANTIATE_TEST_SUITE_P(SlumRooftop, SniperMissionRunTest,
                         ::testing::Values(SniperMission{2, 0, "Player died due to low health!!"}),
                         MissionName());

// From the Lookout's roof: the first wave's two soldiers, 45 to 60 m down the street, do not
// bring a watcher down within the time; he loses by the clock once he declines the second chance.
INSTANTIATE_TEST_SUITE_P(SniperDistrict, SniperMissionRunTest,
                         ::testing::Values(SniperMission{13, 0, "Keep eye on time!!"}),
                         MissionName());

TEST_F(AutoplayRunTest, ThroughTheMenusANewPlayerWinsTheFirstTwoMissionsInTurn) {
    // Mission 1 from cover, Next, then mission 2 with the rifle the gun page offers.
    const RunResult r = Hardcover({"--autoplay", "--missions", "2", "--no-draw", "--frames",
                                   "30000", "--clock", "2030-06-01 10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto done = r.Of("autoplay");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back().value("action", ""), "done");
    EXPECT_EQ(done.back().value("won", -1), 2) << done.back().dump();
    std::vector<int> completed;
    for (const auto& e : r.Of("outcome")) {
        EXPECT_EQ(e.value("result", ""), "complete") << e.dump();
        completed.push_back(e.value("mission", 0));
    }
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
    OpenStore();
    EXPECT_GE(StaticVariables::GetLevelStars(1), 1);
    EXPECT_GE(StaticVariables::GetLevelStars(2), 1);
    EXPECT_EQ(StaticVariables::iUnlockedLevel(), 3);
}

TEST_F(AutoplayRunTest, ThroughTheMenusANewPlayerWinsTheFirstSevenMissionsInTurn) {
    // Every kind of the first theme but the train's: assault, sniper, stealth in the warehouses,
    // the minigun chief, the partner covered from the roof and the launcher, each with the gun
    // the gun page offers for it.
    const RunResult r = Hardcover({"--autoplay", "--missions", "7", "--no-draw", "--frames",
                                   "60000", "--clock", "2030-06-01 10:00:00"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto done = r.Of("autoplay");
    ASSERT_FALSE(done.empty());
    EXPECT_EQ(done.back().value("won", -1), 7) << done.back().dump();
    std::vector<int> completed;
    for (const auto& e : r.Of("outcome")) {
        EXPECT_EQ(e.value("result", ""), "complete") << e.dump();
        completed.push_back(e.value("mission", 0));
    }
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    OpenStore();
    for (int m = 1; m <= 7; ++m) EXPECT_GE(StaticVariables::GetLevelStars(m), 1) << "mission " << m;
    EXPECT_EQ(StaticVariables::iUnlockedLevel(), 8);
}

INSTANTIATE_TEST_SUITE_P(SlumStreet, AssaultMissionRunTest,
                         ::testing::Values(AssaultMission{3, 1}, AssaultMission{9, 0}),
                         MissionName());

// Dock Road in the warehouse quarter: the ambush and its chief with the minigun.
INSTANTIATE_TEST_SUITE_P(Warehouses, AssaultMissionRunTest,
                         ::testing::Values(AssaultMission{5, 0}, AssaultMission{11, 0}),
                         MissionName());

// Missions of the heavier kinds, each with the reason an idle player loses it for: the bot wins
// each with at least one star; a player who only reads the instructions and declines the second
// chance loses it.
struct HeavyMission {
    int mission;
    int instructionPages;
    const char* idleReason;
    int idleSeconds;  // about when the idle player's loss is offered a second chance
};
void PrintTo(const HeavyMission& m, std::ostream* os) {
    *os << "mission " << m.mission;
}

class HeavyMissionRunTest : public AutoplayRunTest,
                            public ::testing::WithParamInterface<HeavyMission> {
protected:
    std::vector<std::string> Args() const {
        return {"--mission",
                std::to_string(GetParam().mission),
                "--quit-after-outcome",
                "--no-draw",
                "--frames",
                std::to_string((GetParam().idleSeconds + 120) * 60)};
    }
};

TEST_P(HeavyMissionRunTest, TheBotWinsItWithAStar) {
    std::vector<std::string> args = Args();
    args.push_back("--autoplay");
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "complete");
    EXPECT_EQ(outcomes[0].value("mission", 0), GetParam().mission);
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u);
    EXPECT_GE(stars[0].value("stars", -1), 1);
    OpenStore();
    EXPECT_EQ(StaticVariables::GetLevelStars(GetParam().mission), stars[0].value("stars", -1));
}

TEST_P(HeavyMissionRunTest, AnIdlePlayerLosesItForTheMissionsReason) {
    std::vector<std::string> args = Args();
    for (int page = 0; page < GetParam().instructionPages; ++page)
        args.push_back("--press=Ok@" + std::to_string(8 + page));
    for (int t = 20; t <= GetParam().idleSeconds + 40; t += 3)
        args.push_back("--press=Cancel@" + std::to_string(t));
    const RunResult r = Hardcover(args);
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "failed");
    EXPECT_EQ(outcomes[0].value("reason", ""), GetParam().idleReason);
    EXPECT_TRUE(r.Of("stars").empty());
    OpenStore();
    EXPECT_EQ(StaticVariables::GetLevelStars(GetParam().mission), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Heavy, HeavyMissionRunTest,
    ::testing::Values(HeavyMission{7, 1, "Player died due to low health!!", 90},
                      HeavyMission{14, 1, "Player died due to low health!!", 65},
                      // The robot boss behind the warehouses' yard gate.
                      HeavyMission{15, 1, "Player died due to low health!!", 150},
                      // On the train an idle rider crouched behind the wagon's sandbags is
                      // shielded from the jeeps' gunners: he loses by the clock.
                      HeavyMission{8, 1, "Keep eye on time!!", 310},
                      HeavyMission{12, 0, "Keep eye on time!!", 310},
                      HeavyMission{16, 0, "Keep eye on time!!", 310},
                      HeavyMission{34, 0, "Keep eye on time!!", 310},
                      HeavyMission{36, 0, "Keep eye on time!!", 310},
                      HeavyMission{54, 0, "Keep eye on time!!", 310},
                      HeavyMission{55, 0, "Keep eye on time!!", 310},
                      // The rifleman covers his partner: idle, the guards shoot
                      // the partner dead.
                      HeavyMission{6, 1, "Your Friend died..!!", 60}),
    MissionName());

// The stealth missions: an idle player is found at his first hiding spot by the guard who walks
// up to it; the bot sneaks through unseen, so no second chance is ever offered.
INSTANTIATE_TEST_SUITE_P(Stealth, HeavyMissionRunTest,
                         ::testing::Values(HeavyMission{4, 3, "Player got Detected..!!", 30},
                                           HeavyMission{10, 0, "Player got Detected..!!", 15}),
                         MissionName());

class StealthMissionRunTest : public AutoplayRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(StealthMissionRunTest, TheBotTapsItsWayToTheDestinationUnseen) {
    const RunResult r = Hardcover({"--mission", std::to_string(GetParam()), "--quit-after-outcome",
                                   "--no-draw", "--frames", "20000", "--autoplay"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto outcomes = r.Of("outcome");
    ASSERT_EQ(outcomes.size(), 1u) << r.errors;
    EXPECT_EQ(outcomes[0].value("result", ""), "complete");
    EXPECT_TRUE(r.Of("second_chance").empty()) << "a guard saw the bot";
    std::vector<std::string> taps;
    for (const auto& e : r.Of("autoplay"))
        if (e.value("action", "") == "sneak") taps.push_back(e.value("marker", ""));
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.back(), "Stealth_Move_Destination");
    // Every tap took it further along: never back to a spot it had left.
    const std::string prefix = "Stealth_Move_";
    int last = 0;
    for (size_t i = 0; i + 1 < taps.size(); ++i) {
        ASSERT_EQ(taps[i].rfind(prefix, 0), 0u) << taps[i];
        const int n = std::stoi(taps[i].substr(prefix.size()));
        EXPECT_GT(n, last) << "tap " << i + 1;
        last = n;
    }
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u);
    bool unseen = false;
    for (const auto& goal : stars[0].value("goals", nlohmann::json::array()))
        if (goal.value("line", "").find("Detected") != std::string::npos)
            unseen = goal.value("met", false);
    EXPECT_TRUE(unseen) << stars[0].dump();
}

INSTANTIATE_TEST_SUITE_P(Stealth, StealthMissionRunTest, ::testing::Values(4, 10), MissionName());
// Up the Box Yard's aisles and along its cross lanes to the tally office.
INSTANTIATE_TEST_SUITE_P(Dock, StealthMissionRunTest, ::testing::Values(39, 46), MissionName());

// The old city: Souk Street from the Gate House to the Great Square, its lookout and the
// launcher's roof. Every mission of the theme that can be played is won by the bot and lost by a
// player who only watches; each case is its own test, so they run side by side.
INSTANTIATE_TEST_SUITE_P(
    ArabicCity, HeavyMissionRunTest,
    ::testing::Values(  // Found at the first doorway by the guard from the gate.
        HeavyMission{17, 3, "Player got Detected..!!", 18},
        HeavyMission{18, 0, "Player died due to low health!!", 56},
        HeavyMission{19, 5, "Player died due to low health!!", 250},
        HeavyMission{20, 1, "Player died due to low health!!", 110},
        HeavyMission{21, 0, "Player died due to low health!!", 92},
        HeavyMission{22, 0, "Player died due to low health!!", 130},
        // The launcher covers the courier: idle, the guards
        // shoot him dead on his way up the street.
        HeavyMission{23, 0, "Your Friend died..!!", 50},
        HeavyMission{24, 0, "Player died due to low health!!", 59},
        HeavyMission{25, 0, "Player died due to low health!!", 46},
        HeavyMission{26, 0, "Player died due to low health!!", 110},
        HeavyMission{27, 0, "Player died due to low health!!", 38},
        HeavyMission{28, 0, "Player got Detected..!!", 15},
        HeavyMission{29, 0, "Player died due to low health!!", 35},
        HeavyMission{30, 0, "Player died due to low health!!", 85},
        HeavyMission{31, 0, "Player died due to low health!!", 100},
        // The iron giant in the Great Square, then the warlord with
        // his minigun at the arcade's gate.
        HeavyMission{32, 1, "Player died due to low health!!", 100},
        // The partner covered from the lookout: idle, the
        // guards shoot him dead on his way up the street.
        HeavyMission{33, 1, "Your Friend died..!!", 40},
        HeavyMission{35, 0, "Player died due to low health!!", 80}),
    MissionName());

// The harbour: Quay Road from the Harbour Office up the quay to the Apron, the Box Yard's
// container maze and the office's roof and control room, the hardest missions of the game. Every
// dock mission that can be played is won by the bot and lost by a player who only watches; each
// case is its own test, so they run side by side.
INSTANTIATE_TEST_SUITE_P(
    Dock, HeavyMissionRunTest,
    ::testing::Values(HeavyMission{37, 0, "Player died due to low health!!", 41},
                      HeavyMission{38, 0, "Player died due to low health!!", 97},
                      // In the Box Yard, found at the first hiding spot.
                      HeavyMission{39, 0, "Player got Detected..!!", 15},
                      // Soldiers, gunners' jeeps and a helicopter.
                      HeavyMission{40, 0, "Player died due to low health!!", 95},
                      HeavyMission{41, 0, "Player died due to low health!!", 52},
                      // The warlord with his minigun on the Apron.
                      HeavyMission{42, 0, "Player died due to low health!!", 55},
                      HeavyMission{43, 0, "Player died due to low health!!", 34},
                      HeavyMission{44, 0, "Player died due to low health!!", 55},
                      HeavyMission{45, 0, "Player died due to low health!!", 53},
                      HeavyMission{46, 0, "Player got Detected..!!", 15},
                      HeavyMission{47, 0, "Player died due to low health!!", 34},
                      HeavyMission{48, 0, "Player died due to low health!!", 55},
                      HeavyMission{49, 0, "Player died due to low health!!", 43},
                      // The iron giant at its strongest under the gantry crane.
                      HeavyMission{50, 0, "Player died due to low health!!", 49},
                      HeavyMission{51, 0, "Player died due to low health!!", 37},
                      HeavyMission{52, 0, "Player died due to low health!!", 38},
                      HeavyMission{53, 0, "Player died due to low health!!", 31}),
    MissionName());

// The old city's street fights among its townsfolk: the bot wins them without hitting one, so
// the completion page ticks the civilians' goal.
class CivilianMissionRunTest : public AutoplayRunTest, public ::testing::WithParamInterface<int> {};

TEST_P(CivilianMissionRunTest, TheBotWinsWithoutHarmingACivilian) {
    const RunResult r = Hardcover({"--mission", std::to_string(GetParam()), "--quit-after-outcome",
                                   "--no-draw", "--frames", "20000", "--autoplay"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto stars = r.Of("stars");
    ASSERT_EQ(stars.size(), 1u) << r.errors;
    bool civilianGoal = false;
    for (const auto& goal : stars[0]["goals"])
        if (goal.value("line", "") == "Dont Harm Civilians") {
            civilianGoal = true;
            EXPECT_TRUE(goal.value("met", false)) << "a civilian was hit";
        }
    EXPECT_TRUE(civilianGoal) << "the mission's record has no civilians' goal";
}

INSTANTIATE_TEST_SUITE_P(ArabicCity, CivilianMissionRunTest, ::testing::Values(21, 30),
                         MissionName());

// The old city's sneaks: up Souk Street and across its lanes' mouths, unseen.
INSTANTIATE_TEST_SUITE_P(ArabicCity, StealthMissionRunTest, ::testing::Values(17, 28),
                         MissionName());

}  // namespace
