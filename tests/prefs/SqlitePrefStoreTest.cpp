// The SQLite store's own duties: values outlive the process, reads always see
// the file, and a damaged file is moved aside whole while a fresh store starts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "LogCapture.h"
#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using ::testing::HasSubstr;

// Runs SQL on a file with a plain connection, as a tool or another program would.
void RunSql(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied before it is freed. It stays null when the SQL succeeds.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    // Closing comes before the check of rc, because a failing ASSERT returns at once and would
    // leave the connection open on the file.
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

// The same seed gives the same bytes on every run, so a damaged file can be reproduced, and a test
// can call this again to get the content it expects instead of keeping a copy.
std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A good store of several pages, closed so that everything is in the main file.
void MakeFullStore(const std::string& path) {
    auto store = OpenSqlitePrefStore(path);
    ASSERT_NE(store, nullptr);
    // 1500 rows make the file long enough for the damage cases, the furthest of which writes up to
    // byte 4 * 4096 + 8 + 2000 = 18392.
    for (int i = 0; i < 1500; ++i)
        ASSERT_TRUE(store->SetString("LevelStars_VoskGame_" + std::to_string(i), "some value"));
    store.reset();
    // SQLite folds the write-ahead log into the main file and removes it when the last connection
    // closes. If a log were left, its newer pages could hide damage done to the main file.
    ASSERT_FALSE(fs::exists(path + "-wal"));
}

// Replaces bytes in place, so the file keeps its length and the damage stays within the given
// range. A range that runs past the end fails the check instead of making the file longer.
void Overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::string file = test::ReadBytes(path);
    ASSERT_LE(offset + bytes.size(), file.size());
    file.replace(offset, bytes.size(), bytes);
    test::WriteBytes(path, file);
}

TEST(SqlitePrefStore, ValuesSurviveClosingAndReopening) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    {
        // The inner scope destroys the store before the file is opened again, so what is read
        // later must come from the file.
        auto store = OpenSqlitePrefStore(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("UnlockedLevel_VoskGame", 12));
        ASSERT_TRUE(store->SetString("UnlockedGun_RPG_Vosk", "11"));
        ASSERT_TRUE(store->SetInt("Health_VoskGame", 3));
        ASSERT_TRUE(store->DeleteKey("Health_VoskGame"));
    }
    LogCapture log;
    std::string error;
    auto store = OpenSqlitePrefStore(path, &error);
    ASSERT_NE(store, nullptr) << error;
    // The rows come back in key order, not in the order written: the gun was stored after the
    // level but is listed first. The text 11 stays a string, and the deleted health value does not
    // return.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"UnlockedGun_RPG_Vosk", std::string("11")}, {"UnlockedLevel_VoskGame", 12}};
    EXPECT_EQ(store->All(), expected);
    EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

TEST(SqlitePrefStore, EveryReadSeesWritesMadeThroughAnotherConnection) {
    // The command line changes progress while the game runs; the game must
    // see the change on its next read, so nothing may be cached.
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    auto game = OpenSqlitePrefStore(path);
    auto tool = OpenSqlitePrefStore(path);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(tool, nullptr);

    ASSERT_TRUE(game->SetInt("TotalCoins_VoskGame", 100));
    EXPECT_EQ(tool->GetInt("TotalCoins_VoskGame"), 100);
    ASSERT_TRUE(tool->SetInt("TotalCoins_VoskGame", 5000));
    EXPECT_EQ(game->GetInt("TotalCoins_VoskGame"), 5000);
    ASSERT_TRUE(tool->SetString("TotalCoins_VoskGame", "lots"));
    // The value is now a string, even if the key is the same. GetInt does not convert it and gives
    // the caller's default, -1.
    EXPECT_EQ(game->GetInt("TotalCoins_VoskGame", -1), -1);
    ASSERT_TRUE(tool->DeleteKey("TotalCoins_VoskGame"));
    EXPECT_FALSE(game->HasKey("TotalCoins_VoskGame"));
    EXPECT_TRUE(game->All().empty());
}

TEST(SqlitePrefStore, CreatesMissingParentFolders) {
    test::TempDir dir;
    // None of a, b and hardcover exists yet, so the whole chain has to be created, not just the
    // last folder.
    const std::string path = dir.File("a/b/hardcover/progress.db");
    std::string error;
    auto store = OpenSqlitePrefStore(path, &error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->SetInt("FIRST_TIME_DATA", 1));
    EXPECT_TRUE(fs::is_regular_file(path));
}

TEST(SqlitePrefStore, AnEmptyFileBecomesAStoreWithoutComplaint) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    test::WriteBytes(path, "");
    LogCapture log;
    auto store = OpenSqlitePrefStore(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Health_VoskGame", 10));
    EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
    // A quiet log is not enough. The folder is searched as well, so a file set aside without an
    // error line would also fail the test.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_THAT(entry.path().filename().string(), ::testing::Not(HasSubstr("corrupt")));
}

// One way in which a store file can be bad. The function make has to leave a file at the path it
// is given, because the test reads that file back before opening the store.
struct CorruptCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;  // a fragment of the reason the log line must give
};

// GoogleTest finds this function by argument-dependent lookup when it prints a parameter; without
// it, the struct would be shown as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class SqlitePrefStoreCorrupt : public ::testing::TestWithParam<CorruptCase> {};

// Runs once for each entry of kCorruptCases: it makes the bad file, remembers its bytes, opens the
// store, and then checks the log line, the moved files and the fresh store in that order.
TEST_P(SqlitePrefStoreCorrupt, IsMovedAsideWholeAndAFreshStoreStarts) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    GetParam().make(path);
    const std::vector<std::string> suffixes = {"", "-wal", "-shm"};
    std::map<std::string, std::string> original;
    // SQLite keeps its -wal and -shm companions beside the main file. Whichever the case has left
    // are read before the store is opened, since opening may change or replace them.
    for (const auto& suffix : suffixes) {
        if (fs::exists(path + suffix)) original[suffix] = test::ReadBytes(path + suffix);
    }
    ASSERT_TRUE(original.count(""));

    LogCapture log;
    std::string error;
    auto store = OpenSqlitePrefStore(path, &error);
    ASSERT_NE(store, nullptr) << error;

    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_THAT(errors[0], HasSubstr(path));
    EXPECT_THAT(errors[0], HasSubstr("moved it aside"));
    EXPECT_THAT(errors[0], HasSubstr(GetParam().reason));
    // One event has to stay one log entry, even if the reason comes from a longer report with
    // several lines.
    EXPECT_EQ(errors[0].find('\n'), std::string::npos);

    std::vector<std::string> moved;
    // regex_match has to cover the whole name, so companions that end in -wal or -shm do not
    // match. That leaves exactly one hit, the main file, and the companions are found from it by
    // suffix.
    const std::regex name(R"(progress\.db\.corrupt-\d{8}-\d{6})");
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        if (std::regex_match(entry.path().filename().string(), name))
            moved.push_back(entry.path().string());
    }
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(moved[0]));
    // The companions must get the same new base name as the main file, because SQLite finds them
    // by that name. Kept together, the set can still be examined as it was.
    for (const auto& [suffix, bytes] : original) {
        ASSERT_TRUE(fs::exists(moved[0] + suffix)) << suffix;
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary data, as
        // EXPECT_EQ would.
        EXPECT_TRUE(test::ReadBytes(moved[0] + suffix) == bytes)
            << "bytes of " << suffix << " changed";
    }

    EXPECT_TRUE(store->All().empty());
    ASSERT_TRUE(store->SetInt("Health_VoskGame", 10));
    // The fresh store is closed and opened again to show that it is sound on disk. The error count
    // checked below stays at 1, so the second opening must not treat it as damaged.
    store.reset();
    auto reopened = OpenSqlitePrefStore(path, &error);
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_EQ(reopened->GetInt("Health_VoskGame"), 10);
    EXPECT_EQ(log.Errors().size(), 1u);
}

const CorruptCase kCorruptCases[] = {
    {"GarbageBytes", [](const std::string& p) { test::WriteBytes(p, RandomBytes(8192, 1)); },
     "not a SQLite file"},
    {"ShortGarbage", [](const std::string& p) { test::WriteBytes(p, "SQLite"); },
     "not a SQLite file"},
    {"SqliteHeaderThenGarbage",
     [](const std::string& p) {
         // The length of 16 keeps the zero byte that ends SQLite's header string. Built from the
         // literal alone, the string would stop at 15 characters and the random bytes would start
         // one place too early.
         test::WriteBytes(p, std::string("SQLite format 3\0", 16) + RandomBytes(3 * 4096, 2));
     },
     ""},
    {"GarbageWithJournalCompanions",
     [](const std::string& p) {
         // With random bytes in all three files, the test also shows that the companions are moved
         // unchanged along with the main file.
         test::WriteBytes(p, RandomBytes(4096, 3));
         test::WriteBytes(p + "-wal", RandomBytes(5000, 4));
         test::WriteBytes(p + "-shm", RandomBytes(32768, 5));
     },
     "not a SQLite file"},
    {"TruncatedStore",
     [](const std::string& p) {
         MakeFullStore(p);
         // The first half is untouched, so the header still looks right, but pages that the
         // database refers to are gone.
         fs::resize_file(p, fs::file_size(p) / 2);
     },
     ""},
    {"DamagedPage",
     [](const std::string& p) {
         MakeFullStore(p);
         // With pages of 4096 bytes, this starts 8 bytes into the fifth page and leaves the header
         // and the first page intact. A check of the header alone would not find the damage.
         Overwrite(p, 4 * 4096 + 8, RandomBytes(2000, 6));
     },
     ""},
    {"DamagedSchemaPage",
     [](const std::string& p) {
         MakeFullStore(p);
         // SQLite's file header takes up the first 100 bytes, so it survives here while the start
         // of the schema page behind it is destroyed.
         Overwrite(p, 100, RandomBytes(400, 7));
     },
     ""},
    {"DatabaseOfAnotherProgram",
     [](const std::string& p) {
         // A perfectly sound database, but not a preference store. It is moved aside like a
         // damaged one, and its table must not end up in the fresh store.
         RunSql(p,
                "CREATE TABLE scores (name TEXT, points INTEGER);"
                "INSERT INTO scores VALUES ('ann', 3);");
     },
     "another program"},
    {"OwnHeaderButOtherColumns",
     [](const std::string& p) {
         RunSql(p,
                "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
                "INSERT INTO prefs VALUES ('Health_VoskGame', 10);"
                "PRAGMA application_id = 1212371024; PRAGMA user_version = 1;");
     },
     "wrong schema"},
    {"RowsBreakingTheTableChecks",
     [](const std::string& p) {
         MakeFullStore(p);
         RunSql(p,
                "PRAGMA ignore_check_constraints = 1;"
                "INSERT INTO prefs VALUES ('Health_VoskGame', 'float', NULL, '1.5');");
     },
     "CHECK constraint"},
    {"StoreOfANewerVersion",
     [](const std::string& p) {
         MakeFullStore(p);
         // Nothing in the file is damaged; only the version number differs. The store moves it
         // aside instead of working on it.
         RunSql(p, "PRAGMA user_version = 2;");
     },
     "version 2"},
};

// The case name becomes part of the test name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, SqlitePrefStoreCorrupt, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(SqlitePrefStore, EachDamagedFileGetsItsOwnAsideName) {
    // Two damaged files within the same second must not overwrite each other.
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    LogCapture log;
    for (unsigned round = 0; round < 3; ++round) {
        // Seeds 10, 11 and 12 give three files that can be told apart by their content later.
        test::WriteBytes(path, RandomBytes(4096, 10 + round));
        // The returned store is a temporary and is destroyed at the end of this statement, so the
        // file is closed before it is removed below.
        ASSERT_NE(OpenSqlitePrefStore(path), nullptr);
        std::remove(path.c_str());
    }
    // Collects contents, not names. If one aside file had overwritten another, one of the three
    // contents would be missing from the set.
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            kept.insert(test::ReadBytes(entry.path().string()));
    }
    EXPECT_EQ(kept, (std::set<std::string>{RandomBytes(4096, 10), RandomBytes(4096, 11),
                                           RandomBytes(4096, 12)}));
    EXPECT_EQ(log.Errors().size(), 3u);
}

TEST(SqlitePrefStore, AStoreThatCannotBeCreatedGivesNullAndTheReason) {
    test::TempDir dir;
    const std::string blocker = dir.File("not-a-folder");
    test::WriteBytes(blocker, "a file where the folder should be");

    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"parent is a file", blocker + "/progress.db"},
        {"path is a folder", dir.Path().string()},
        {"empty path", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(OpenSqlitePrefStore(c.path, &error), nullptr);
        EXPECT_THAT(error, HasSubstr("Cannot open the preference store"));
        // The fixed text has 35 characters, so an error longer than 35 plus the length of the path
        // must hold a reason as well.
        EXPECT_GT(error.size(),
                  std::string("Cannot open the preference store : ").size() + c.path.size());
    }
    // Nothing was moved or touched.
    EXPECT_EQ(test::ReadBytes(blocker), "a file where the folder should be");
    // The blocking file is the only entry left, so the failed attempts created no store and no
    // aside copy.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);

    // Without somewhere to put the reason, it is logged.
    LogCapture log;
    EXPECT_EQ(OpenSqlitePrefStore(blocker + "/progress.db"), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr(blocker));
}

TEST(SqlitePrefStore, AReadOnlyStoreIsRefusedNotMovedAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes to read-only files";
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    {
        auto store = OpenSqlitePrefStore(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("TotalCoins_VoskGame", 77));
    }
    // The file is sound and can still be read; it only lacks write permission. That must lead to a
    // refusal, because moving it aside would take the player's progress away.
    fs::permissions(path, fs::perms::owner_read);
    std::string error;
    EXPECT_EQ(OpenSqlitePrefStore(path, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("read-only"));
    // Write permission is given back so that the same file can be opened again. Reading 77 shows
    // that it was neither moved nor replaced.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    auto store = OpenSqlitePrefStore(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("TotalCoins_VoskGame"), 77);
}

// Closes a plain connection when the test ends, however it ends.
struct Connection {
    sqlite3* db = nullptr;
    explicit Connection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    // Closing rolls back a transaction that is still open, so the write lock is freed even when a
    // check ends the test early.
    ~Connection() { sqlite3_close(db); }
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

TEST(SqlitePrefStore, AWriteThatCannotCommitFailsAndIsLoggedOnce) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    auto store = OpenSqlitePrefStore(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("TotalCoins_VoskGame", 10));

    // Another process holds the write lock for longer than the store waits.
    Connection other(path);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // write.
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), SQLITE_OK);

    LogCapture log;
    EXPECT_FALSE(store->SetInt("TotalCoins_VoskGame", 20));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_THAT(log.Errors()[0], HasSubstr("TotalCoins_VoskGame"));
    EXPECT_THAT(log.Errors()[0], HasSubstr("locked"));
    // The same failure again is not logged again: a game retrying every frame
    // must not flood its log.
    EXPECT_FALSE(store->SetString("TotalCoins_VoskGame", "20"));
    // Changing from SetInt to SetString on the same key does not count as a new failure, so the
    // number of lines stays at 1.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_FALSE(store->DeleteKey("TotalCoins_VoskGame"));
    // A delete is a different operation and gets its own line, which makes 2.
    EXPECT_EQ(log.Errors().size(), 2u);
    // Readers are not blocked by a writer, and see the last committed value.
    EXPECT_EQ(store->GetInt("TotalCoins_VoskGame"), 10);

    ASSERT_EQ(other.Exec("ROLLBACK"), SQLITE_OK);
    // The same store object works again once the lock is gone; earlier failures do not leave it
    // unusable.
    EXPECT_TRUE(store->SetInt("TotalCoins_VoskGame", 20));
    EXPECT_EQ(store->GetInt("TotalCoins_VoskGame"), 20);
}

TEST(SqlitePrefStore, ARowItCouldNotHaveWrittenReadsAsMissing) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    auto store = OpenSqlitePrefStore(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("CurrentLevel_VoskGame", 4));
    // Hand-edited while the game runs, with the table's checks switched off.
    RunSql(path,
           "PRAGMA ignore_check_constraints = 1;"
           "INSERT INTO prefs VALUES ('Health_VoskGame', 'float', NULL, '1.5');"
           "INSERT INTO prefs VALUES ('TotalCoins_VoskGame', 'int', 99999999999, NULL);");
    LogCapture log;
    // The row's type, float, is neither int nor string, so both getters treat the key as missing
    // and give the caller's default.
    EXPECT_EQ(store->GetInt("Health_VoskGame", 10), 10);
    EXPECT_EQ(store->GetString("Health_VoskGame", "none"), "none");
    // The row is marked as int, but 99999999999 is beyond the largest 32-bit value, 2147483647.
    // The read gives the default instead of a number with its upper bits cut off.
    EXPECT_EQ(store->GetInt("TotalCoins_VoskGame", 0), 0);
    EXPECT_EQ(store->GetInt("CurrentLevel_VoskGame", 1), 4);
    // A bad row hides only itself: the sound one is still listed, and All leaves out the other
    // two.
    const std::vector<std::pair<std::string, PrefValue>> readable = {{"CurrentLevel_VoskGame", 4}};
    EXPECT_EQ(store->All(), readable);
    EXPECT_THAT(log.Errors(), ::testing::Contains(HasSubstr("Health_VoskGame")));
    EXPECT_THAT(log.Errors(), ::testing::Contains(HasSubstr("TotalCoins_VoskGame")));
}

}  // namespace
}  // namespace engine
