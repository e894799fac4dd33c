// Persisted progress: first-run defaults, every property going straight to the store, star
// counts that only rise, achievements reached once, gun ownership and the video counters.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <climits>

#include "GameFixture.h"
#include "RefusingPrefStore.h"
#include "engine/prefs/Prefs.h"
#include "state/StaticVariables.h"
#include "state/StoredNumbers.h"

namespace {

using SV = StaticVariables;
using K = eLEVEL_GUN_STATE;

using RefusingStore = testsupport::RefusingPrefStore;

// Runs each test on the game fixture and notes the key of every write, so that tests can check
// what was written, in which order, and that nothing was written at all.
class Progress : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Installed after the base SetUp, so the list starts with the test's own writes. Each key
        // is copied into a string, since a view need not outlive the call.
        engine::Prefs::SetWriteObserver(
            [this](std::string_view key, const std::optional<engine::PrefValue>&) {
                writes_.emplace_back(key);
            });
    }

    // The fallback of -1 tells a key that does not exist from one that holds 0.
    static int Stored(const std::string& key) { return engine::Prefs::GetInt(key, -1); }

    std::vector<std::string> writes_;
};

// ---- Keys and properties ------------------------------------------------------------------------

// These strings are what an installed game already has on disk: renaming one would lose the
// player's progress.
TEST_F(Progress, KeyNamesMatchWhatInstalledGamesHaveStored) {
    // The right-hand strings are typed out and not derived from the constants, so a change to a
    // constant fails here. Odd spellings such as "AssalutGun_" are part of the keys and must stay.
    const std::vector<std::pair<std::string_view, std::string_view>> keys = {
        {SV::str_HealthData, "Health_VoskGame"},
        {SV::str_LevelData, "CurrentLevel_VoskGame"},
        {SV::str_UnlockedLevelData, "UnlockedLevel_VoskGame"},
        {SV::str_TotalCoinsData, "TotalCoins_VoskGame"},
        {SV::str_AssualtGunSelected, "SelectedAssault_Vosk"},
        {SV::str_SniperGunSelected, "SelectedSniper_Vosk"},
        {SV::str_RPGGunSelected, "SelectedRPG_Vosk"},
        {SV::str_AssualtGunUnlocked, "UnlockedGun_Assault_Vosk"},
        {SV::str_SniperGunUnlocked, "UnlockedGun_Sniper_Vosk"},
        {SV::str_RPGGunUnlocked, "UnlockedGun_RPG_Vosk"},
        {SV::str_CompletedAchievements, "CompletedAchievements"},
        {SV::str_SoundStatus, "SoundStatus_VoskGame"},
        {SV::str_LevelStarsData, "LevelStars_VoskGame_"},
        {SV::str_TotalStarsData, "TotalStars_VoskGame"},
        {SV::str_WatchVideoToUnlock, "UnlockGunWithVideo_"},
        {SV::assault_Upgrade_Clip, "AssalutGun_Clip_"},
        {SV::assault_Upgrade_Accuracy, "AssalutGun_Accuracy_"},
        {SV::assault_Upgrade_Reloadtime, "AssalutGun_ReloadTime_"},
        {SV::assault_Upgrade_DamageVal, "AssalutGun_DamageVal_"},
        {SV::sniper_Upgrade_Clip, "SniperGun_Clip_"},
        {SV::sniper_Upgrade_Accuracy, "SniperGun_Accuracy_"},
        {SV::sniper_Upgrade_Reloadtime, "SniperGun_ReloadTime_"},
        {SV::sniper_Upgrade_Silencer, "SniperGun_Silencer_"},
        {SV::RPG_Upgrade_Reloadtime, "RPGGun_ReloadTime_"},
        {SV::FreeCash_Follow, "FreeCash_Follow"},
        {SV::FreeCash_Like, "FreeCash_Like"},
        {SV::FreeCash_Insta, "FreeCash_Insta"},
        {SV::FreeCash_Subscribe, "FreeCash_Subscribe"},
        {SV::str_AchievementStatus, "VK_Achievements_"},
    };
    for (const auto& [field, expected] : keys) EXPECT_EQ(field, expected);

    // The number is added in plain decimal, without padding. Prefixes that take a number therefore
    // bring their own underscore.
    EXPECT_EQ(SV::MakeKey(SV::str_LevelStarsData, 12), "LevelStars_VoskGame_12");
    EXPECT_EQ(SV::MakeKey(SV::str_LevelStarsData, 1), "LevelStars_VoskGame_1");
    EXPECT_EQ(SV::MakeKey(SV::assault_Upgrade_Clip, 5), "AssalutGun_Clip_5");
    EXPECT_EQ(SV::MakeKey(SV::str_AchievementStatus, 25), "VK_Achievements_25");
}

// One row for each whole-number property, so the tests below can put all of them through the same
// checks.
struct IntProperty {
    const char* name;
    std::string_view key;
    // Getter and setter share one name; the pointer types here pick the right overload for each
    // field of a row.
    int (*get)();
    bool (*set)(int);
    int firstRun;
    int low, high;  // two values the game writes, the lowest and the highest it can
};

// Lives and coins go up to INT_MAX because they have no smaller ceiling. The other limits are
// counts: 55 missions, 5, 3 and 2 guns, 25 achievements.
const std::vector<IntProperty> kIntProperties = {
    {"iHealth", SV::str_HealthData, &SV::iHealth, &SV::iHealth, 10, 0, INT_MAX},
    {"iSelectedLevel", SV::str_LevelData, &SV::iSelectedLevel, &SV::iSelectedLevel, 1, 1, 55},
    {"iUnlockedLevel", SV::str_UnlockedLevelData, &SV::iUnlockedLevel, &SV::iUnlockedLevel, 1, 1,
     55},
    {"iTotalCoins", SV::str_TotalCoinsData, &SV::iTotalCoins, &SV::iTotalCoins, 0, 0, INT_MAX},
    {"iSelectedAssaultGun", SV::str_AssualtGunSelected, &SV::iSelectedAssaultGun,
     &SV::iSelectedAssaultGun, 1, 1, 5},
    {"iSelectedSniperGun", SV::str_SniperGunSelected, &SV::iSelectedSniperGun,
     &SV::iSelectedSniperGun, 1, 1, 3},
    {"iSelectedRPGGun", SV::str_RPGGunSelected, &SV::iSelectedRPGGun, &SV::iSelectedRPGGun, 1, 1,
     2},
    {"iCompletedAchievements", SV::str_CompletedAchievements, &SV::iCompletedAchievements,
     &SV::iCompletedAchievements, 0, 0, 25},
    {"iSoundStatus", SV::str_SoundStatus, &SV::iSoundStatus, &SV::iSoundStatus, 1, 0, 1},
};

struct StringProperty {
    const char* name;
    std::string_view key;
    std::string (*get)();
    bool (*set)(std::string_view);
    // One character per gun, the first for gun 1: "10000" means that of five guns only the first
    // is owned.
    const char* firstRun;
};

const std::vector<StringProperty> kStringProperties = {
    {"strUnlockedAssaultGun", SV::str_AssualtGunUnlocked, &SV::strUnlockedAssaultGun,
     &SV::strUnlockedAssaultGun, "10000"},
    {"strUnlockedSniperGun", SV::str_SniperGunUnlocked, &SV::strUnlockedSniperGun,
     &SV::strUnlockedSniperGun, "100"},
    {"strUnlockedRPGGun", SV::str_RPGGunUnlocked, &SV::strUnlockedRPGGun, &SV::strUnlockedRPGGun,
     "10"},
};

TEST_F(Progress, FirstRunReadsTheDefaultsAndWritesNothing) {
    for (const IntProperty& p : kIntProperties) EXPECT_EQ(p.get(), p.firstRun) << p.name;
    for (const StringProperty& p : kStringProperties) EXPECT_EQ(p.get(), p.firstRun) << p.name;
    for (int level = 1; level <= SV::i_TotalLevels; ++level) {
        EXPECT_EQ(SV::GetLevelStars(level), 0) << level;
    }
    EXPECT_EQ(SV::GetTotalStars(), 0);
    for (K kind : {K::Assault, K::Sniper, K::RPG}) {
        SCOPED_TRACE(std::string(ToString(kind)));
        EXPECT_TRUE(SV::IsGunOwned(kind, 1));
        // Starts at 2 because gun 1 of each kind is owned from the beginning.
        for (int gun = 2; gun <= SV::GetGunCount(kind); ++gun)
            EXPECT_FALSE(SV::IsGunOwned(kind, gun));
    }
    for (std::string_view prefix :
         {SV::str_WatchVideoToUnlock, SV::assault_Upgrade_Clip, SV::assault_Upgrade_Accuracy,
          SV::assault_Upgrade_Reloadtime, SV::assault_Upgrade_DamageVal, SV::sniper_Upgrade_Clip,
          SV::sniper_Upgrade_Accuracy, SV::sniper_Upgrade_Reloadtime, SV::sniper_Upgrade_Silencer,
          SV::RPG_Upgrade_Reloadtime}) {
        // Runs to five for every prefix, even for kinds with fewer guns; an absent key simply
        // reads as 0.
        for (int gun = 1; gun <= 5; ++gun) {
            EXPECT_EQ(engine::Prefs::GetInt(SV::MakeKey(prefix, gun)), 0);
        }
    }
    for (int n = 1; n <= SV::i_TotalAchievements; ++n) {
        // Asks for the key and not its value, because a stored 0 has a meaning of its own here:
        // reached and already claimed.
        EXPECT_FALSE(engine::Prefs::HasKey(SV::MakeKey(SV::str_AchievementStatus, n)));
    }
    EXPECT_TRUE(writes_.empty()) << "reading a default must not create the key";
    // The observer shows that no write was made; this shows that the store itself is still empty.
    EXPECT_TRUE(engine::Prefs::Store().All().empty());
}

// Nothing is cached: a set lands under its key at once, and a value another screen wrote
// straight to the store is what the next get returns.
TEST_F(Progress, PropertiesReadAndWriteTheirOwnKeyOnEveryAccess) {
    for (const IntProperty& p : kIntProperties) {
        SCOPED_TRACE(p.name);
        writes_.clear();
        EXPECT_TRUE(p.set(p.high));
        // Exactly one write, under the property's own key: a set must not touch a second key or
        // write twice.
        EXPECT_EQ(writes_, std::vector<std::string>{std::string(p.key)});
        EXPECT_EQ(engine::Prefs::GetInt(p.key, -1), p.high);
        // Stored past the setter and different from the value just set, so a getter that
        // remembered the old value would be caught.
        engine::Prefs::SetInt(p.key, p.low);
        EXPECT_EQ(p.get(), p.low);
    }
    // Zero is a value like any other, not "absent".
    SV::iHealth(0);
    EXPECT_EQ(SV::iHealth(), 0);
    for (const StringProperty& p : kStringProperties) {
        SCOPED_TRACE(p.name);
        writes_.clear();
        // Two characters fit none of the assault or sniper lengths, yet they are stored and read
        // back as they are: these properties do not check or pad the string.
        EXPECT_TRUE(p.set("11"));
        EXPECT_EQ(writes_, std::vector<std::string>{std::string(p.key)});
        EXPECT_EQ(engine::Prefs::GetString(p.key), "11");
        engine::Prefs::SetString(p.key, "111");
        EXPECT_EQ(p.get(), "111");
    }
}

TEST_F(Progress, LivesAboveTenAreKeptAndAnOddSoundValueReadsAsOff) {
    // Ten is only the first-run number of lives, not a ceiling.
    SV::iHealth(14);
    EXPECT_EQ(SV::iHealth(), 14);
    // The setter stores the 7 unchanged and the getter judges it. It reads as 0 and not as the
    // nearer 1, so a damaged switch means sound off.
    SV::iSoundStatus(7);
    EXPECT_EQ(SV::iSoundStatus(), 0);
    EXPECT_EQ(Stored(std::string(SV::str_SoundStatus)), 7) << "the store is left as it is";
    TakeProblems();  // the warnings these damaged values bring are expected
}

// ---- Damaged stores ---------------------------------------------------------------------------

// Every numeric reader of the progress goes through one clamping reader: a value the game
// never writes reads as the nearest one it does (a selected gun as gun 1, which is always
// owned), and each damaged key is reported once however often it is read.
TEST_F(Progress, DamagedNumbersReadAsTheNearestValueTheGameWritesAndAreReportedOnce) {
    struct Case {
        const char* what;
        std::string key;
        int stored;
        // A plain function pointer. The readers that need a mission or gun number are wrapped in
        // lambdas without captures, which convert to it.
        int (*read)();
        int expected;
    };
    // Most rows clamp to the nearer end: mission 9999 reads as 55, and a star total of INT_MAX as
    // 165, which is 55 missions times 3 stars. The gun rows do not: assault gun 9 reads as 1, not
    // 5, and launcher 3 as 1, not 2.
    const std::vector<Case> cases = {
        {"lives", std::string(SV::str_HealthData), INT_MIN, &SV::iHealth, 0},
        {"lives", std::string(SV::str_HealthData), -3, &SV::iHealth, 0},
        {"coins", std::string(SV::str_TotalCoinsData), INT_MIN, &SV::iTotalCoins, 0},
        {"selected mission", std::string(SV::str_LevelData), 0, &SV::iSelectedLevel, 1},
        {"selected mission", std::string(SV::str_LevelData), 9999, &SV::iSelectedLevel, 55},
        {"open mission", std::string(SV::str_UnlockedLevelData), 0, &SV::iUnlockedLevel, 1},
        {"open mission", std::string(SV::str_UnlockedLevelData), -1, &SV::iUnlockedLevel, 1},
        {"open mission", std::string(SV::str_UnlockedLevelData), INT_MAX, &SV::iUnlockedLevel, 55},
        {"assault gun", std::string(SV::str_AssualtGunSelected), 9, &SV::iSelectedAssaultGun, 1},
        {"sniper gun", std::string(SV::str_SniperGunSelected), -2, &SV::iSelectedSniperGun, 1},
        {"launcher", std::string(SV::str_RPGGunSelected), 3, &SV::iSelectedRPGGun, 1},
        {"achievements", std::string(SV::str_CompletedAchievements), INT_MAX,
         &SV::iCompletedAchievements, 25},
        {"achievements", std::string(SV::str_CompletedAchievements), -1,
         &SV::iCompletedAchievements, 0},
        {"sound", std::string(SV::str_SoundStatus), -1, &SV::iSoundStatus, 0},
        {"stars of a mission", SV::MakeKey(SV::str_LevelStarsData, 4), 7,
         [] { return SV::GetLevelStars(4); }, 3},
        {"stars of a mission", SV::MakeKey(SV::str_LevelStarsData, 4), INT_MIN,
         [] { return SV::GetLevelStars(4); }, 0},
        {"star total", std::string(SV::str_TotalStarsData), INT_MAX, &SV::GetTotalStars, 165},
        {"star total", std::string(SV::str_TotalStarsData), INT_MIN, &SV::GetTotalStars, 0},
        {"upgrade level", SV::MakeKey(SV::assault_Upgrade_Reloadtime, 2), 1000000,
         [] { return SV::GetUpgradeLevel(SV::assault_Upgrade_Reloadtime, 2); }, 3},
        {"upgrade level", SV::MakeKey(SV::sniper_Upgrade_Clip, 1), -8,
         [] { return SV::GetUpgradeLevel(SV::sniper_Upgrade_Clip, 1); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " stored as " + std::to_string(c.stored));
        // A new store for each row, so damage from one row cannot reach the next.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        // Several rows use the same key. Without forgetting, the second row for a key would log
        // nothing and fail the count below.
        stored::ForgetWarnings();
        // Drops whatever was logged earlier, so the count below belongs to this row alone.
        TakeProblems();
        engine::Prefs::SetInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected);
        // The second read is there for the log: it must give the same value without another
        // warning.
        EXPECT_EQ(c.read(), c.expected);
        const auto logged = TakeProblems();
        // An ASSERT, because logged[0] is read next.
        ASSERT_EQ(logged.size(), 1u) << "one warning per damaged key, not one per read";
        // The warning must name the key in quotes and the stored value, for example
        // "Health_VoskGame" holds -3.
        EXPECT_NE(logged[0].find("\"" + c.key + "\" holds " + std::to_string(c.stored)), std::string::npos)
            << logged[0];
        EXPECT_EQ(Stored(c.key), c.stored) << "reading never rewrites the store";
    }
    // Values the game does write are read as they are, without a word.
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    TakeProblems();
    // The top of each range is still a legal value, so it must bring no warning.
    SV::iHealth(INT_MAX);
    SV::iUnlockedLevel(55);
    EXPECT_EQ(SV::iHealth(), INT_MAX);
    EXPECT_EQ(SV::iUnlockedLevel(), 55);
    EXPECT_TRUE(TakeProblems().empty());
}

// Where the game adds to a stored number, the sum stops at the top of its range instead of
// wrapping round to a large negative number.
TEST_F(Progress, PaymentsAndCountsSaturateInsteadOfWrapping) {
    struct Case {
        const char* what;
        int before, amount, after;
        bool (*set)(int);
        bool (*pay)(int);
        int (*read)();
    };
    // The first row would pass INT_MAX by 990 and has to stop there. In the third, 300 - 1000 is
    // -700, which is below the range and ends at 0. The ordinary rows show that sums inside the
    // range are exact: 9 + 5 is 14.
    const std::vector<Case> cases = {
        {"coins", INT_MAX - 10, 1000, INT_MAX, &SV::iTotalCoins, &SV::AddCoins, &SV::iTotalCoins},
        {"coins", 500, 1000, 1500, &SV::iTotalCoins, &SV::AddCoins, &SV::iTotalCoins},
        {"coins taken", 300, -1000, 0, &SV::iTotalCoins, &SV::AddCoins, &SV::iTotalCoins},
        {"lives", INT_MAX, 5, INT_MAX, &SV::iHealth, &SV::AddLives, &SV::iHealth},
        {"lives", 9, 5, 14, &SV::iHealth, &SV::AddLives, &SV::iHealth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.before) + " + " + std::to_string(c.amount));
        ASSERT_TRUE(c.set(c.before));
        // A payment cut off at the end of the range still counts as a success.
        EXPECT_TRUE(c.pay(c.amount));
        EXPECT_EQ(c.read(), c.after);
    }
    EXPECT_EQ(stored::Add(INT_MAX, INT_MAX), INT_MAX);
    // A default StoredRange spans the whole of int, so this checks the lower end of the type
    // itself.
    EXPECT_EQ(stored::Add(INT_MIN, -1, StoredRange{}), INT_MIN);
    // 24 + 5 is 29, which stops at the 25 achievements there are.
    EXPECT_EQ(stored::Add(24, 5, SV::r_Achievements), 25);

    // An achievement reached on a damaged count of INT_MAX leaves the count at 25.
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    // The damaged count reads as 25, one more still stops at 25, and that is written back. Unlike
    // a mere read, this replaces the damaged value in the store.
    engine::Prefs::SetInt(SV::str_CompletedAchievements, INT_MAX);
    ASSERT_TRUE(SV::ReachAchievement(1));
    EXPECT_EQ(Stored(std::string(SV::str_CompletedAchievements)), 25);
    TakeProblems();  // the warnings these damaged values bring are expected
}

TEST_F(Progress, SetReportsAWriteTheStoreRefused) {
    // The store refuses writes to the listed keys only, which is why the lives below can still be
    // saved.
    engine::Prefs::Install(std::make_unique<RefusingStore>(
        std::set<std::string, std::less<>>{std::string(SV::str_TotalCoinsData)}));
    EXPECT_FALSE(SV::iTotalCoins(500));
    // The refused 500 must not show up in a later read; the coins still have their first-run
    // value.
    EXPECT_EQ(SV::iTotalCoins(), 0);
    EXPECT_TRUE(SV::iHealth(3));
}

// ---- Stars -------------------------------------------------------------------------------

TEST_F(Progress, BestStarCountRisesAndTheTotalIsTheSumOverAllMissions) {
    // Written directly, so the total is not brought up to date and can be made to disagree on
    // purpose.
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 7), 3);
    engine::Prefs::SetInt(SV::MakeKey(SV::str_LevelStarsData, 55), 1);
    // A total that disagrees with the per-mission counts is healed by the next new best.
    engine::Prefs::SetInt(SV::str_TotalStarsData, 99);
    writes_.clear();

    EXPECT_TRUE(SV::RaiseLevelStars(12, 2));
    EXPECT_EQ(Stored("LevelStars_VoskGame_12"), 2);
    // 3 + 1 + 2 over missions 7, 55 and 12. Adding the new stars to the stored 99 would have given
    // 101, so the total must be counted anew.
    EXPECT_EQ(SV::GetTotalStars(), 6);
    // The mission's own count is written before the total, so the sum already has the new value in
    // it.
    EXPECT_EQ(writes_, (std::vector<std::string>{"LevelStars_VoskGame_12", "TotalStars_VoskGame"}));

    EXPECT_TRUE(SV::RaiseLevelStars(12, 3));
    EXPECT_EQ(SV::GetLevelStars(12), 3);
    // Going from 2 to 3 stars adds one to the total, because the new best replaces the old one.
    EXPECT_EQ(SV::GetTotalStars(), 7);
}

TEST_F(Progress, FewerOrEqualStarsWriteNothing) {
    ASSERT_TRUE(SV::RaiseLevelStars(5, 2));
    const int total = SV::GetTotalStars();
    writes_.clear();
    // Two equals the stored best, so an equal result is covered as well as lower ones.
    for (int stars : {0, 1, 2}) {
        SCOPED_TRACE(stars);
        // False here means no new best, not an error; nothing is logged or stored.
        EXPECT_FALSE(SV::RaiseLevelStars(5, stars));
        EXPECT_EQ(SV::GetLevelStars(5), 2);
        EXPECT_EQ(SV::GetTotalStars(), total);
    }
    EXPECT_TRUE(writes_.empty());
    // A first completion with no stars leaves a fresh mission without a key.
    EXPECT_FALSE(SV::RaiseLevelStars(6, 0));
    EXPECT_FALSE(engine::Prefs::HasKey("LevelStars_VoskGame_6"));
    EXPECT_TRUE(writes_.empty());
}

TEST_F(Progress, StarsForAMissionOrCountOutOfRangeAreRefusedAndLogged) {
    struct Case {
        int level, stars;
    };
    // 0 and 56 lie just outside missions 1 to 55, and 4 and -1 just outside 0 to 3 stars. In each
    // pair the other number is valid, so only one of the two can be the cause.
    for (const Case& c : {Case{0, 1}, Case{56, 3}, Case{-1, 2}, Case{3, 4}, Case{3, -1}}) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.stars));
        EXPECT_FALSE(SV::RaiseLevelStars(c.level, c.stars));
        EXPECT_EQ(TakeProblems().size(), 1u);
    }
    EXPECT_TRUE(writes_.empty());
}

TEST_F(Progress, TotalIsNotTouchedWhenTheStarCountCouldNotBeStored) {
    // Only the mission's key is refused; the total could be written. Its absence proves that the
    // method stops after the first failed write.
    engine::Prefs::Install(std::make_unique<RefusingStore>(
        std::set<std::string, std::less<>>{"LevelStars_VoskGame_9"}));
    EXPECT_FALSE(SV::RaiseLevelStars(9, 3));
    EXPECT_FALSE(engine::Prefs::HasKey(SV::str_TotalStarsData));
}

// ---- Achievements ---------------------------------------------------------------------------

TEST_F(Progress, AchievementIsReachedOnceThenClaimedOnce) {
    // The key has three states: absent means not reached, 1 means reached and waiting to be
    // claimed, and 0 means claimed. ReachAchievement goes from the first to the second, and
    // ClaimAchievement from the second to the third.
    EXPECT_TRUE(SV::ReachAchievement(3));
    EXPECT_EQ(Stored("VK_Achievements_3"), 1);
    EXPECT_EQ(SV::iCompletedAchievements(), 1);

    writes_.clear();
    EXPECT_FALSE(SV::ReachAchievement(3));
    EXPECT_TRUE(writes_.empty());
    EXPECT_EQ(SV::iCompletedAchievements(), 1);

    EXPECT_TRUE(SV::ClaimAchievement(3));
    // Claiming sets the key to 0 and does not delete it. A deleted key would look like "not
    // reached" and could be earned again.
    EXPECT_EQ(Stored("VK_Achievements_3"), 0);
    // Claimed still counts as reached, and is never reached or paid again.
    writes_.clear();
    EXPECT_FALSE(SV::ReachAchievement(3));
    EXPECT_FALSE(SV::ClaimAchievement(3));
    EXPECT_TRUE(writes_.empty());
    // The count follows achievements reached, so claiming does not lower it.
    EXPECT_EQ(SV::iCompletedAchievements(), 1);

    // 25 is the last valid number, the upper edge of the range.
    EXPECT_TRUE(SV::ReachAchievement(25));
    EXPECT_EQ(SV::iCompletedAchievements(), 2);
}

TEST_F(Progress, AchievementNotReachedCannotBeClaimed) {
    EXPECT_FALSE(SV::ClaimAchievement(4));
    // The refused claim must not leave a 0 behind: that would read as claimed and block the
    // achievement for good.
    EXPECT_FALSE(engine::Prefs::HasKey("VK_Achievements_4"));
    // Still reachable afterwards.
    EXPECT_TRUE(SV::ReachAchievement(4));
    EXPECT_EQ(SV::iCompletedAchievements(), 1);
}

TEST_F(Progress, AchievementNumbersOutsideOneToTwentyFiveAreRefused) {
    for (int n : {0, 26, -5}) {
        EXPECT_FALSE(SV::ReachAchievement(n)) << n;
        EXPECT_FALSE(SV::ClaimAchievement(n)) << n;
    }
    EXPECT_TRUE(writes_.empty());
    // Three numbers times two calls: every refusal logs exactly one problem.
    EXPECT_EQ(TakeProblems().size(), 6u);
}

TEST_F(Progress, AchievementIsNotCountedWhenItsStateCouldNotBeStored) {
    engine::Prefs::Install(
        std::make_unique<RefusingStore>(std::set<std::string, std::less<>>{"VK_Achievements_8"}));
    // The state is stored first and the count raised only if that worked, so the count cannot
    // include an achievement that has no state.
    EXPECT_FALSE(SV::ReachAchievement(8));
    EXPECT_EQ(SV::iCompletedAchievements(), 0);
}

// ---- Guns ---------------------------------------------------------------------------------

TEST(GunOwnership, MarkingAGunInAnOwnershipString) {
    // gun counts from 1, so it marks the character at gun - 1, while count is how many guns the
    // kind has.
    struct Case {
        const char* ownership;
        int gun, count;
        // Empty when the gun does not exist; otherwise the whole new string, even if nothing in it
        // changed.
        std::optional<std::string> expected;
    };
    // Padding comes before marking: "1" with five guns becomes "10000", and marking gun 3 gives
    // "10100". An empty string with three guns becomes "000" and then "100" for gun 1.
    const std::vector<Case> cases = {
        {"10000", 2, 5, "11000"},
        {"10000", 5, 5, "10001"},
        {"11111", 3, 5, "11111"},
        {"100", 3, 3, "101"},
        {"10", 2, 2, "11"},
        // Damaged stores: too short strings are padded with "not owned".
        {"1", 3, 5, "10100"},
        {"", 1, 3, "100"},
        {"", 2, 2, "01"},
        // A longer string keeps its extra characters.
        {"1000000", 2, 5, "1100000"},
        // Guns that do not exist change nothing.
        {"10000", 0, 5, std::nullopt},
        {"10000", 6, 5, std::nullopt},
        {"10000", -1, 5, std::nullopt},
        {"", 1, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.ownership + "\" gun " + std::to_string(c.gun));
        EXPECT_EQ(SV::WithGunOwned(c.ownership, c.gun, c.count), c.expected);
    }
}

TEST_F(Progress, MarkGunOwnedWritesTheKindsWholeString) {
    // Nothing is stored yet, so the mark is made on the first-run string: "100" becomes "101".
    EXPECT_TRUE(SV::MarkGunOwned(K::Sniper, 3));
    EXPECT_EQ(SV::strUnlockedSniperGun(), "101");
    EXPECT_TRUE(SV::IsGunOwned(K::Sniper, 3));
    EXPECT_FALSE(SV::IsGunOwned(K::Sniper, 2));
    EXPECT_TRUE(SV::MarkGunOwned(K::RPG, 2));
    EXPECT_EQ(SV::strUnlockedRPGGun(), "11");
    // Each call starts from the string the one before it stored, so the four marks add up.
    for (int gun = 2; gun <= 5; ++gun) EXPECT_TRUE(SV::MarkGunOwned(K::Assault, gun));
    EXPECT_EQ(SV::strUnlockedAssaultGun(), "11111");
    // Other kinds are untouched.
    EXPECT_EQ(SV::strUnlockedSniperGun(), "101");
}

TEST_F(Progress, MarkGunOwnedRepairsAShortStoredString) {
    SV::strUnlockedAssaultGun("1");
    // Gun 4 lies beyond the end of the one-character string. That reads as not owned, and asking
    // does not repair the string; the mark below does.
    EXPECT_FALSE(SV::IsGunOwned(K::Assault, 4));
    EXPECT_TRUE(SV::MarkGunOwned(K::Assault, 3));
    EXPECT_EQ(SV::strUnlockedAssaultGun(), "10100");
}

TEST_F(Progress, MarkGunOwnedRefusesGunsThatDoNotExist) {
    writes_.clear();
    EXPECT_FALSE(SV::MarkGunOwned(K::Assault, 6));
    EXPECT_FALSE(SV::MarkGunOwned(K::Sniper, 0));
    // These two kinds have no guns of their own, so even gun 1 is refused.
    EXPECT_FALSE(SV::MarkGunOwned(K::Stealth, 1));
    EXPECT_FALSE(SV::MarkGunOwned(K::TrainAssault, 1));
    EXPECT_FALSE(SV::IsGunOwned(K::Stealth, 1));
    EXPECT_FALSE(SV::IsGunOwned(K::RPG, 3));
    EXPECT_TRUE(writes_.empty());
    // One problem for each of the four refused marks. The two IsGunOwned questions answer false
    // without logging.
    EXPECT_EQ(TakeProblems().size(), 4u);
}

TEST(GunVideos, VideosNeededPerGun) {
    struct Case {
        K kind;
        int gun;
        // Zero means that no video is needed, as for gun 1; empty means that there is no such gun.
        // Callers have to tell the two apart.
        std::optional<int> videos;
    };
    for (const Case& c :
         {Case{K::Assault, 1, 0}, Case{K::Assault, 2, 3}, Case{K::Assault, 3, 5},
          Case{K::Assault, 4, 7}, Case{K::Assault, 5, 10}, Case{K::Assault, 6, std::nullopt},
          Case{K::Sniper, 1, 0}, Case{K::Sniper, 2, 4}, Case{K::Sniper, 3, 8},
          Case{K::Sniper, 4, std::nullopt}, Case{K::RPG, 1, 0}, Case{K::RPG, 2, 5},
          Case{K::RPG, 3, std::nullopt}, Case{K::RPG, 0, std::nullopt},
          Case{K::Stealth, 1, std::nullopt}}) {
        SCOPED_TRACE(std::string(ToString(c.kind)) + " " + std::to_string(c.gun));
        EXPECT_EQ(SV::GetVideosToUnlock(c.kind, c.gun), c.videos);
    }
}

// The counter is keyed by gun number only: videos watched for sniper rifle 2 count towards
// assault gun 2 and launcher 2 as well.
TEST_F(Progress, VideoCounterIsSharedByGunNumberAcrossKinds) {
    const std::string key = SV::MakeKey(SV::str_WatchVideoToUnlock, 2);
    EXPECT_EQ(key, "UnlockGunWithVideo_2");
    // Counts up by hand through the store, as no kind takes part in the key.
    for (int i = 0; i < 4; ++i) engine::Prefs::SetInt(key, engine::Prefs::GetInt(key) + 1);
    const int watched = engine::Prefs::GetInt(SV::MakeKey(SV::str_WatchVideoToUnlock, 2));
    EXPECT_EQ(watched, 4);
    // Four videos are just enough for sniper rifle 2 (4) and more than enough for assault gun 2
    // (3), but one short for launcher 2 (5).
    EXPECT_GE(watched, *SV::GetVideosToUnlock(K::Sniper, 2));
    EXPECT_GE(watched, *SV::GetVideosToUnlock(K::Assault, 2));
    EXPECT_LT(watched, *SV::GetVideosToUnlock(K::RPG, 2));
    // Sharing is across kinds only: another gun number has its own counter.
    EXPECT_EQ(engine::Prefs::GetInt(SV::MakeKey(SV::str_WatchVideoToUnlock, 3)), 0);
}

}  // namespace
