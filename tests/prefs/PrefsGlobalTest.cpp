// The process-wide store: what stands in before the game installs its own,
// the write observer behind the event log, and where the store file lives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

using Write = std::pair<std::string, std::optional<PrefValue>>;

// Installs a fresh, empty memory store and a recording observer before each test, and takes both
// out again afterwards. The store and the observer belong to the process, so without this a value
// written by one test would be visible to the next.
class PrefsGlobal : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Install(MakeMemoryPrefStore());
        // The lambda captures this fixture, so it must be unhooked before the fixture is
        // destroyed; TearDown does that.
        Prefs::SetWriteObserver(
            [this](std::string_view key, const std::optional<PrefValue>& value) {
                // The key arrives as a view, so it is copied into a string that outlives the call.
                // An empty optional records a deletion.
                writes_.emplace_back(std::string(key), value);
            });
    }
    void TearDown() override {
        // Unhooked first, while writes_ still exists; a write after the fixture is gone would
        // otherwise append to a dead vector.
        Prefs::SetWriteObserver(nullptr);
        Prefs::Install(MakeMemoryPrefStore());
    }
    std::vector<Write> writes_;
};

// A store whose writes all fail.
class FullDiskStore final : public PrefStore {
public:
    // Claims that every key exists, and All lists one, so a delete on this store fails because the
    // write is refused and not because there was nothing to remove.
    bool HasKey(std::string_view) override { return true; }
    int GetInt(std::string_view, int d) override { return d; }
    std::string GetString(std::string_view, std::string_view d) override { return std::string(d); }
    std::optional<PrefValue> Get(std::string_view) override { return std::nullopt; }
    bool SetInt(std::string_view, int) override { return false; }
    bool SetString(std::string_view, std::string_view) override { return false; }
    bool DeleteKey(std::string_view) override { return false; }
    bool DeleteAll() override { return false; }
    // Reports failure without running the callback at all.
    bool Transact(const std::function<bool()>&) override { return false; }
    std::vector<std::pair<std::string, PrefValue>> All() override { return {{"k", 1}}; }
};

TEST(PrefsDefault, BeforeAnyInstallAWorkingMemoryStoreIsUsed) {
    // In a child, so that no other test has installed a store yet.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The chain stops at the first failing step, so each read depends on the write before it:
        // 10 is the default, then 4 is the stored value.
        const bool ok = Prefs::GetInt("Health_VoskGame", 10) == 10 &&
                        Prefs::SetInt("Health_VoskGame", 4) &&
                        Prefs::GetInt("Health_VoskGame", 10) == 4 &&
                        Prefs::SetString("UnlockedGun_RPG_Vosk", "11") &&
                        Prefs::GetString("UnlockedGun_RPG_Vosk") == "11" &&
                        Prefs::DeleteKey("Health_VoskGame") && !Prefs::HasKey("Health_VoskGame");
        // Leaves at once, without running exit handlers or returning into the test runner that the
        // child inherited from its parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit, so a child killed by a signal
    // fails here too.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(PrefsGlobal, InstallReplacesTheStoreEveryoneReads) {
    auto store = MakeMemoryPrefStore();
    store->SetInt("TotalCoins_VoskGame", 300);
    Prefs::Install(std::move(store));
    EXPECT_EQ(Prefs::GetInt("TotalCoins_VoskGame"), 300);
    EXPECT_EQ(Prefs::Store().GetInt("TotalCoins_VoskGame"), 300);

    // Installing nothing falls back to an empty in-memory store, never a crash.
    Prefs::Install(nullptr);
    EXPECT_FALSE(Prefs::HasKey("TotalCoins_VoskGame"));
    EXPECT_TRUE(Prefs::SetInt("TotalCoins_VoskGame", 1));
}

TEST_F(PrefsGlobal, TheObserverHearsEverySuccessfulWriteWhoeverMakesIt) {
    Prefs::SetInt("TotalCoins_VoskGame", 100);
    Prefs::SetString("CheckDailyBonus", "2024-06-01");
    Prefs::Store().SetInt("Ach_Kill", 3);  // straight through the store, too
    Prefs::DeleteKey("CheckDailyBonus");
    Prefs::DeleteKey("never-set");  // removes nothing, so reports nothing
    // Clearing reports one deletion for each key still stored. CheckDailyBonus is already gone, so
    // only Ach_Kill and TotalCoins_VoskGame follow.
    Prefs::Store().DeleteAll();

    // The comparison is ordered, so it also pins the sequence in which the deletions of DeleteAll
    // are reported.
    const std::vector<Write> expected = {
        {"TotalCoins_VoskGame", PrefValue(100)},
        {"CheckDailyBonus", PrefValue(std::string("2024-06-01"))},
        {"Ach_Kill", PrefValue(3)},
        {"CheckDailyBonus", std::nullopt},
        {"Ach_Kill", std::nullopt},
        {"TotalCoins_VoskGame", std::nullopt},
    };
    EXPECT_EQ(writes_, expected);
}

TEST_F(PrefsGlobal, TheObserverFollowsInstallsAndHearsNoFailedWrite) {
    Prefs::Install(std::make_unique<FullDiskStore>());
    EXPECT_FALSE(Prefs::SetInt("TotalCoins_VoskGame", 100));
    EXPECT_FALSE(Prefs::SetString("CheckDailyBonus", "x"));
    EXPECT_FALSE(Prefs::DeleteKey("CheckDailyBonus"));
    EXPECT_FALSE(Prefs::Store().DeleteAll());
    EXPECT_TRUE(writes_.empty());

    // Set before this install, still heard after it.
    Prefs::Install(MakeMemoryPrefStore());
    EXPECT_TRUE(Prefs::SetInt("Health_VoskGame", 9));
    EXPECT_EQ(writes_, (std::vector<Write>{{"Health_VoskGame", PrefValue(9)}}));

    Prefs::SetWriteObserver(nullptr);
    EXPECT_TRUE(Prefs::SetInt("Health_VoskGame", 8));
    // The write of 8 succeeds but is not recorded, so the count stays at the one entry for 9.
    EXPECT_EQ(writes_.size(), 1u);
}

// Sets or clears environment variables for one test and puts them back after.
class ScopedEnv {
public:
    // A null value unsets the variable. Only the first call for a name saves the old value, so
    // setting the same name twice still restores what was there before the test.
    void Set(const char* name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string because a later setenv may invalidate the pointer from getenv.
            // The optional keeps unset apart from set but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DefaultPrefStorePath, FollowsTheXdgRulesUnlessOverridden) {
    struct Case {
        const char* name;
        const char* xdg;
        const char* home;
        std::string override;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/data/xdg", "/home/ann", "", "/data/xdg/hardcover/progress.db"},
        {"XDG_DATA_HOME unset", nullptr, "/home/ann", "",
         "/home/ann/.local/share/hardcover/progress.db"},
        {"XDG_DATA_HOME empty", "", "/home/ann", "",
         "/home/ann/.local/share/hardcover/progress.db"},
        {"XDG_DATA_HOME relative is ignored", "data", "/home/ann", "",
         "/home/ann/.local/share/hardcover/progress.db"},
        {"override wins", "/data/xdg", "/home/ann", "/tmp/test-data", "/tmp/test-data/progress.db"},
        {"override with trailing slash", nullptr, "/home/ann", "/tmp/d/", "/tmp/d/progress.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built inside the loop, so each case starts from the real environment and not from the
        // previous case's values.
        ScopedEnv env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultPrefStorePath(c.override), c.expected);
    }
}

TEST(DefaultPrefStorePath, WithoutHomeFallsBackToTheAccountsFolder) {
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", nullptr);
    env.Set("HOME", nullptr);
    const std::string path = DefaultPrefStorePath();
    // Only the ending is compared, since the account's folder differs between machines.
    EXPECT_THAT(path, ::testing::EndsWith("/.local/share/hardcover/progress.db"));
    EXPECT_EQ(path.front(), '/');
}

}  // namespace
}  // namespace engine
