// A process killed at any moment must keep every write it had committed: the
// phone's OS kills games without warning, and progress is written as it happens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCounter = "Ach_Kill";

// The child: counts up from what is stored, and after each commit reports the
// value through the pipe. It never returns; it is killed or exits on failure.
[[noreturn]] void RunWriter(const std::string& path, int reportFd) {
    auto store = OpenSqlitePrefStore(path);
    if (!store) _exit(3);
    for (int next = store->GetInt(kCounter) + 1;; ++next) {
        // Other keys change alongside, so commits touch more than one page.
        if (!store->SetString("UpdateEnergyTimer", std::string(next % 300, 'a'))) _exit(4);
        if (!store->SetInt(kCounter, next)) _exit(4);
        if (write(reportFd, &next, sizeof next) != sizeof next) _exit(5);
    }
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            verdict = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

TEST(PrefsCrash, AWriterKilledAtAnyMomentKeepsEveryCommittedValue) {
    test::TempDir dir;
    const std::string path = dir.File("progress.db");
    std::mt19937 rng(20240607);
    // How many commits to let through, and how long to wait after that: from
    // "killed while opening" to "killed deep in a run of writes".
    std::uniform_int_distribution<int> commitsBeforeKill(0, 400);
    std::uniform_int_distribution<int> extraDelayUs(0, 3000);

    int stored = 0;  // the counter as the last reopen found it
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            RunWriter(path, fds[1]);
        }
        close(fds[1]);

        const int wanted = round % 5 == 0 ? 0 : commitsBeforeKill(rng);
        int reported = -1;
        int value = 0;
        for (int seen = 0; seen < wanted && read(fds[0], &value, sizeof value) == sizeof value;
             ++seen)
            reported = value;
        usleep(static_cast<useconds_t>(extraDelayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself, exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        // What the writer reported before it died, it had committed.
        while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
        close(fds[0]);

        // Killed before it even created the store (a busy machine starts the child late):
        // nothing was committed, so there is nothing to check.
        if (!fs::exists(path)) {
            ASSERT_EQ(reported, -1);
            continue;
        }
        ASSERT_EQ(IntegrityCheck(path), "ok");
        std::string error;
        auto store = OpenSqlitePrefStore(path, &error);
        ASSERT_NE(store, nullptr) << error;
        const int now = store->GetInt(kCounter);
        const int floor = reported >= 0 ? reported : stored;
        // Never less than reported; at most the one commit it had no time to report.
        EXPECT_GE(now, floor);
        EXPECT_LE(now, floor + 1);
        stored = now;
    }
    // No reopen ever took the store for a damaged one.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
    EXPECT_GT(stored, 50);
}

}  // namespace
}  // namespace engine
