// The `prefs` command line as a player or tester uses it: what each command
// prints, what it stores, and its exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <sstream>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsCommand.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using Args = std::vector<std::string>;

// Runs the prefs command against a store and checks three things together: the exit code, the text
// on each stream, and what the store holds afterwards. RunCommand passes the arguments in and
// gathers the results into a CommandRun. The tests expect 0 for success, 1 for an absent key or a
// failed write, and 2 for wrong arguments. Most cases use a fresh memory store, while a stub that
// refuses writes and a real SQLite file cover failure and sharing.
struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

// The streams are new on each call, so one command's output never shows up in the next result. The
// store is the caller's, so changes carry over between calls.
CommandRun RunCommand(PrefStore& store, const Args& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPrefsCommand(args, store, out, err);
    return {code, out.str(), err.str()};
}

// A store whose every write fails, as on a full disk.
class FullDiskStore final : public PrefStore {
public:
    // Together with Get this makes every key look present, so a delete fails at the write and not
    // because the key is absent.
    bool HasKey(std::string_view) override { return true; }
    int GetInt(std::string_view, int d) override { return d; }
    std::string GetString(std::string_view, std::string_view d) override { return std::string(d); }
    std::optional<PrefValue> Get(std::string_view) override { return PrefValue(1); }
    bool SetInt(std::string_view, int) override { return false; }
    bool SetString(std::string_view, std::string_view) override { return false; }
    bool DeleteKey(std::string_view) override { return false; }
    bool DeleteAll() override { return false; }
    // Fails without running the steps, so nothing inside a transaction takes effect either.
    bool Transact(const std::function<bool()>&) override { return false; }
    std::vector<std::pair<std::string, PrefValue>> All() override { return {}; }
};

TEST(PrefsCommand, ListShowsEveryKeySortedWithStringsQuoted) {
    auto store = MakeMemoryPrefStore();
    store->SetInt("TotalCoins_VoskGame", 5);
    store->SetString("CheckDailyBonusDays", "5");
    store->SetString("UnlockedGun_Assault_Vosk", "10000");
    // Covers each escape the listing needs: a quote, a backslash, a newline and a control byte,
    // which prints as \x01. An entry therefore stays on one line.
    store->SetString("Odd", "say \"hi\"\\\n\x01");
    const CommandRun run = RunCommand(*store, {"list"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out,
              "CheckDailyBonusDays = \"5\"\n"
              "Odd = \"say \\\"hi\\\"\\\\\\n\\x01\"\n"
              "TotalCoins_VoskGame = 5\n"
              "UnlockedGun_Assault_Vosk = \"10000\"\n");
    EXPECT_EQ(run.err, "");

    auto empty = MakeMemoryPrefStore();
    EXPECT_EQ(RunCommand(*empty, {"list"}).out, "");
}

TEST(PrefsCommand, GetPrintsOneValueOrFailsWhenAbsent) {
    auto store = MakeMemoryPrefStore();
    store->SetInt("Health_VoskGame", 7);
    store->SetString("UnlockedGun_Sniper_Vosk", "110");

    EXPECT_EQ(RunCommand(*store, {"get", "Health_VoskGame"}).out, "7\n");
    EXPECT_EQ(RunCommand(*store, {"get", "UnlockedGun_Sniper_Vosk"}).out, "\"110\"\n");

    // Differs from the stored key only in case, so it counts as absent; the message goes to the
    // error stream and the output stays empty.
    const CommandRun missing = RunCommand(*store, {"get", "health_voskgame"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_THAT(missing.err, HasSubstr("health_voskgame is not set"));
}

TEST(PrefsCommand, SetStoresWholeIntegersAsIntegersAndAnythingElseAsStrings) {
    struct Case {
        Args args;
        std::string key;
        PrefValue stored;
    };
    // The number must fit an int and be written plainly: 2147483647 is stored as an integer, but
    // 2147483648 is one too large and stays a string, as do a leading space, a plus sign and a
    // decimal point. --string forces a string from either side of the key and value. After --
    // nothing is an option, so --string can itself be a value or a key.
    const Case cases[] = {
        {{"set", "TotalCoins_VoskGame", "5000"}, "TotalCoins_VoskGame", 5000},
        {{"set", "k", "-2147483648"}, "k", INT_MIN},
        {{"set", "k", "2147483647"}, "k", INT_MAX},
        {{"set", "k", "0"}, "k", 0},
        {{"set", "k", "2147483648"}, "k", std::string("2147483648")},
        {{"set", "k", "5x"}, "k", std::string("5x")},
        {{"set", "k", " 5"}, "k", std::string(" 5")},
        {{"set", "k", "+5"}, "k", std::string("+5")},
        {{"set", "k", "1.5"}, "k", std::string("1.5")},
        {{"set", "k", ""}, "k", std::string("")},
        {{"set", "--string", "UnlockedGun_RPG_Vosk", "11"},
         "UnlockedGun_RPG_Vosk",
         std::string("11")},
        {{"set", "UnlockedGun_RPG_Vosk", "11", "--string"},
         "UnlockedGun_RPG_Vosk",
         std::string("11")},
        {{"set", "--", "k", "--string"}, "k", std::string("--string")},
        {{"set", "--", "--string", "3"}, "--string", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // A new store for each case, because many reuse the key k and would otherwise meet the
        // kind left by the case before.
        auto store = MakeMemoryPrefStore();
        const CommandRun run = RunCommand(*store, c.args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(store->Get(c.key), c.stored);
        EXPECT_EQ(run.out, c.key + " = " + FormatPrefValue(c.stored) + "\n");
    }
}

TEST(PrefsCommand, SetWarnsWhenAKeyChangesKind) {
    auto store = MakeMemoryPrefStore();
    store->SetString("UnlockedGun_Assault_Vosk", "10000");
    // The value looks like an integer, so without --string it replaces the string with one. The
    // command still succeeds and only warns.
    const CommandRun run = RunCommand(*store, {"set", "UnlockedGun_Assault_Vosk", "11111"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(store->Get("UnlockedGun_Assault_Vosk"), PrefValue(11111));
    EXPECT_THAT(run.err, HasSubstr("held a string and now holds an integer"));
    EXPECT_THAT(run.err, HasSubstr("--string"));

    // The key already holds an integer by now, so the kind does not change and there is no
    // warning.
    EXPECT_EQ(RunCommand(*store, {"set", "UnlockedGun_Assault_Vosk", "22222"}).err, "");
}

TEST(PrefsCommand, DeleteRemovesAKeyOrFailsWhenAbsent) {
    auto store = MakeMemoryPrefStore();
    store->SetString("UpdateEnergyTimer_3hrFree", "x");
    store->SetInt("Health_VoskGame", 2);

    const CommandRun run = RunCommand(*store, {"delete", "UpdateEnergyTimer_3hrFree"});
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(store->HasKey("UpdateEnergyTimer_3hrFree"));
    EXPECT_TRUE(store->HasKey("Health_VoskGame"));

    // The stores' own DeleteKey returns true for an absent key, so the command has to find out by
    // other means that there was nothing to delete.
    const CommandRun again = RunCommand(*store, {"delete", "UpdateEnergyTimer_3hrFree"});
    EXPECT_EQ(again.code, 1);
    EXPECT_THAT(again.err, HasSubstr("is not set"));
}

TEST(PrefsCommand, WrongArgumentsShowUsageAndChangeNothing) {
    // Covers no command, unknown and wrongly cased commands, and too few or too many arguments. In
    // the --string case the option does not count as the missing value.
    const Args cases[] = {
        {},
        {"frobnicate"},
        {"LIST"},
        {"list", "extra"},
        {"get"},
        {"get", "a", "b"},
        {"set"},
        {"set", "k"},
        {"set", "k", "v", "w"},
        {"set", "--string", "k"},
        {"delete"},
        {"delete", "a", "b"},
    };
    for (const Args& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        auto store = MakeMemoryPrefStore();
        // Some cases name this key, so a get or delete that acted before counting its arguments
        // would be caught.
        store->SetInt("a", 1);
        const CommandRun run = RunCommand(*store, args);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("usage: hardcover prefs"));
        EXPECT_EQ(store->All().size(), 1u);
        EXPECT_EQ(store->GetInt("a"), 1);
    }
    auto store = MakeMemoryPrefStore();
    // Asking for help is a success, so the same usage text goes to the output stream with code 0.
    const CommandRun help = RunCommand(*store, {"help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, HasSubstr("usage: hardcover prefs"));
}

TEST(PrefsCommand, AFailedWriteIsReportedAsAFailure) {
    FullDiskStore store;
    // One case for each way of writing: SetInt, SetString and DeleteKey. The empty output shows
    // that no success line is printed before the write is known to have worked.
    for (const Args& args :
         {Args{"set", "k", "1"}, Args{"set", "k", "text"}, Args{"delete", "k"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CommandRun run = RunCommand(store, args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, HasSubstr("could not"));
    }
}

TEST(PrefsCommand, ChangesReachTheFileAtOnce) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    // Both connections are open before anything is written, so the game's side must see the tool's
    // set and delete without reopening the file.
    auto game = OpenSqlitePrefStore(path);
    auto tool = OpenSqlitePrefStore(path);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(RunCommand(*tool, {"set", "TotalCoins_VoskGame", "45000"}).code, 0);
    EXPECT_EQ(game->GetInt("TotalCoins_VoskGame"), 45000);
    ASSERT_EQ(RunCommand(*tool, {"delete", "TotalCoins_VoskGame"}).code, 0);
    EXPECT_FALSE(game->HasKey("TotalCoins_VoskGame"));
}

}  // namespace
}  // namespace engine
