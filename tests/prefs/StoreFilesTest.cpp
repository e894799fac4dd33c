// The store's files: only plain files in the data folder are opened (a FIFO would hang the
// start, a link would have SQLite write wherever it points), and only one game at a time
// holds a store, while the `prefs` command still reads and writes beside it.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

size_t Entries(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(StoreFiles, AStoreOrJournalThatIsNotARegularFileIsRefusedAndNothingIsCreatedElsewhere) {
    test::TempDir dir;
    test::TempDir elsewhere;
    test::WriteBytes(elsewhere.File("other.db"), "");
    struct Case {
        const char* name;
        std::string file;  // made not-regular in the data folder
        std::function<void(const std::string&)> make;
        const char* kind;
    };
    const Case cases[] = {
        {"a FIFO", "progress.db", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "a FIFO"},
        {"a link to /dev/null", "progress.db", [](const std::string& f) { fs::create_symlink("/dev/null", f); },
         "a symbolic link"},
        {"a link to a file elsewhere", "progress.db",
         [&](const std::string& f) { fs::create_symlink(elsewhere.File("other.db"), f); }, "a symbolic link"},
        {"a folder", "progress.db", [](const std::string& f) { fs::create_directory(f); }, "a folder"},
        {"a journal that is a link", "progress.db-wal",
         [](const std::string& f) { fs::create_symlink("/dev/null", f); }, "a symbolic link"},
        {"a journal that is a FIFO", "progress.db-journal",
         [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, "a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir.Path() / c.name;
        fs::create_directories(data);
        c.make((data / c.file).string());
        std::string error;
        EXPECT_EQ(OpenSqlitePrefStore((data / "progress.db").string(), &error), nullptr);
        EXPECT_THAT(error, HasSubstr(std::string("is ") + c.kind + ", not a regular file"));
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(Entries(data), 1u) << "nothing made or moved in the data folder";
    }
    EXPECT_EQ(Entries(elsewhere.Path()), 1u) << "nothing made beside a link's target";
    EXPECT_FALSE(fs::exists("/dev/null-journal"));
    EXPECT_FALSE(fs::exists("/dev/null-wal"));
}

TEST(StoreFiles, TheStoresFilesAreTheStoreItsJournalsAndTheLock) {
    EXPECT_EQ(PrefStoreFiles("/d/progress.db"),
              (std::vector<std::string>{"/d/progress.db", "/d/progress.db-wal", "/d/progress.db-shm",
                                        "/d/progress.db-journal", "/d/progress.db.lock"}));
}

TEST(StoreLock, OneGameAtATimeHoldsAStore) {
    test::TempDir dir;
    const std::string path = dir.File("data/progress.db");
    std::string error;
    auto first = PrefStoreLock::Acquire(path, &error);
    ASSERT_NE(first, nullptr) << error;
    EXPECT_EQ(PrefStoreLock::Acquire(path, &error), nullptr);
    EXPECT_THAT(error, HasSubstr("another game is running on this store (process " + std::to_string(::getpid()) + ")"));

    // Beside the holder, the store itself opens and writes as the `prefs` command does.
    auto store = OpenSqlitePrefStore(path, &error);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(store->SetInt("TotalCoins_VoskGame", 5));

    first.reset();
    EXPECT_NE(PrefStoreLock::Acquire(path, &error), nullptr) << "released with its holder: " << error;

    // A holder that dies (killed, crashed) leaves no stale lock behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string e;
        auto held = PrefStoreLock::Acquire(path, &e);
        _exit(held ? 0 : 1);  // exits holding it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_NE(PrefStoreLock::Acquire(path, &error), nullptr) << error;
}

TEST(StoreLock, ALockFileThatIsNotAFileIsRefused) {
    test::TempDir dir;
    fs::create_symlink("/dev/null", dir.File("progress.db.lock"));
    std::string error;
    EXPECT_EQ(PrefStoreLock::Acquire(dir.File("progress.db"), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("progress.db.lock"));
}

}  // namespace
}  // namespace engine
