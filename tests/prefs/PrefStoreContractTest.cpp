// The memory store and the SQLite store must be interchangeable: the game is
// tested on one and ships on the other. Every case here runs on both.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// Runs one set of cases against two PrefStore implementations by way of a typed test suite. Each
// kind struct supplies a Make function, and the fixture calls it in SetUp to give every test its
// own new, empty store, held in store_. The cases use only the PrefStore interface, so a
// difference between the two stores shows up as a failure under one suite name and not the other.
struct MemoryStoreKind {
    static std::unique_ptr<PrefStore> Make(const test::TempDir&) { return MakeMemoryPrefStore(); }
};

struct SqliteStoreKind {
    static std::unique_ptr<PrefStore> Make(const test::TempDir& dir) {
        std::string error;
        auto store = OpenSqlitePrefStore(dir.File("progress.db"), &error);
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. A null store is returned and stopped by the check in SetUp, with the error text
        // already reported.
        EXPECT_NE(store, nullptr) << error;
        return store;
    }
};

template <typename Kind>
class PrefStoreContract : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = Kind::Make(dir_);
        // A fatal failure here keeps the test body from running, so the cases can dereference
        // store_ without checking.
        ASSERT_NE(store_, nullptr);
    }

    // Declared before store_ so that it is destroyed after it: the database is closed before its
    // directory goes away.
    test::TempDir dir_;
    std::unique_ptr<PrefStore> store_;
};

using StoreKinds = ::testing::Types<MemoryStoreKind, SqliteStoreKind>;
class StoreKindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        // Every kind other than the memory one is named "Sqlite", so a third kind needs its own
        // branch here as well as an entry in StoreKinds.
        return std::is_same_v<T, MemoryStoreKind> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PrefStoreContract, StoreKinds, StoreKindNames);

TYPED_TEST(PrefStoreContract, MissingKeysAndWrongKindsReadAsTheDefault) {
    // The explicit this-> is needed because store_ belongs to a base class that depends on the
    // template parameter.
    PrefStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("TotalCoins_VoskGame", 250));
    ASSERT_TRUE(store.SetString("UnlockedGun_Assault_Vosk", "11000"));

    EXPECT_EQ(store.GetInt("Health_VoskGame", 10), 10);
    // With no default given, a missing integer reads as 0 and a missing string as empty.
    EXPECT_EQ(store.GetInt("Health_VoskGame"), 0);
    EXPECT_EQ(store.GetString("UnlockedGun_Sniper_Vosk", "100"), "100");
    EXPECT_EQ(store.GetString("UnlockedGun_Sniper_Vosk"), "");
    EXPECT_FALSE(store.HasKey("Health_VoskGame"));
    EXPECT_EQ(store.Get("Health_VoskGame"), std::nullopt);

    // A key of the other kind reads exactly like a missing one.
    EXPECT_EQ(store.GetInt("UnlockedGun_Assault_Vosk", 7), 7);
    EXPECT_EQ(store.GetString("TotalCoins_VoskGame", "none"), "none");

    // A stored value wins over the default: 250 comes back, not 7.
    EXPECT_EQ(store.GetInt("TotalCoins_VoskGame", 7), 250);
    EXPECT_EQ(store.GetString("UnlockedGun_Assault_Vosk", "10000"), "11000");
    EXPECT_EQ(store.Get("TotalCoins_VoskGame"), PrefValue(250));
    EXPECT_EQ(store.Get("UnlockedGun_Assault_Vosk"), PrefValue(std::string("11000")));
}

TYPED_TEST(PrefStoreContract, KeysAreCaseSensitive) {
    PrefStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("Ach_Kill", 3));
    ASSERT_TRUE(store.SetInt("ach_kill", 4));
    EXPECT_EQ(store.GetInt("Ach_Kill"), 3);
    EXPECT_EQ(store.GetInt("ach_kill"), 4);
    EXPECT_FALSE(store.HasKey("ACH_KILL"));
    // Two entries prove that the second write did not replace the first.
    EXPECT_EQ(store.All().size(), 2u);
}

TYPED_TEST(PrefStoreContract, OverwritingMayChangeTheKind) {
    PrefStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("RewardKey", 5));
    ASSERT_TRUE(store.SetString("RewardKey", "5"));
    // One key holds one value of one kind, so writing the string "5" removes the integer 5, and
    // the integer read falls back to -1 without converting the text.
    EXPECT_EQ(store.GetInt("RewardKey", -1), -1);
    EXPECT_EQ(store.GetString("RewardKey"), "5");

    ASSERT_TRUE(store.SetInt("RewardKey", 2));
    EXPECT_EQ(store.GetInt("RewardKey", -1), 2);
    EXPECT_EQ(store.GetString("RewardKey", "x"), "x");
    // Three writes to the same key still leave a single entry.
    EXPECT_EQ(store.All().size(), 1u);
}

TYPED_TEST(PrefStoreContract, ValuesAndKeysComeBackByteForByte) {
    PrefStore& store = *this->store_;
    const std::vector<std::pair<std::string, int>> ints = {
        {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}, {"minus one", -1}};
    // Strings with a NUL inside are built with explicit lengths, 10 and 3 bytes, because
    // construction from a plain literal would stop at the NUL. The quoted SQL text has to be
    // stored as data and never run as part of a statement.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"ownership", "10000"},
        {"unicode ключ ✓", "Ünïcødé ✓"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"quote'); DROP TABLE prefs; --", "it's \"quoted\""},
        {"long", std::string(100000, 'x')},
        {"", "the empty key is a key like any other"},
    };
    for (const auto& [key, value] : ints) ASSERT_TRUE(store.SetInt(key, value)) << key;
    for (const auto& [key, value] : strings) ASSERT_TRUE(store.SetString(key, value)) << key;

    // 12345 is none of the stored integers, so a failed read can't pass for a correct one. The
    // string loop's "default" works the same way, also for the empty value.
    for (const auto& [key, value] : ints) EXPECT_EQ(store.GetInt(key, 12345), value) << key;
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetString(key, "default"), value) << key;
    }
    // The key with a NUL in it is not confused with the part before the NUL.
    EXPECT_FALSE(store.HasKey("nul"));
    // 4 integers and 7 strings make 11 entries, so no two of these keys were merged.
    EXPECT_EQ(store.All().size(), ints.size() + strings.size());
}

TYPED_TEST(PrefStoreContract, DeleteRemovesOnlyThatKey) {
    PrefStore& store = *this->store_;
    // The two timer keys differ in a single character, which would expose a delete that matches
    // too loosely.
    ASSERT_TRUE(store.SetString("UpdateEnergyTimer_1hrFree", "2024-06-01 10:00:00"));
    ASSERT_TRUE(store.SetString("UpdateEnergyTimer_3hrFree", "2024-06-01 12:00:00"));
    ASSERT_TRUE(store.SetInt("Health_VoskGame", 4));

    EXPECT_TRUE(store.DeleteKey("UpdateEnergyTimer_1hrFree"));
    EXPECT_FALSE(store.HasKey("UpdateEnergyTimer_1hrFree"));
    EXPECT_EQ(store.GetString("UpdateEnergyTimer_1hrFree", "gone"), "gone");
    EXPECT_TRUE(store.HasKey("UpdateEnergyTimer_3hrFree"));
    EXPECT_EQ(store.GetInt("Health_VoskGame"), 4);

    // Deleting what is not there is not a failure.
    EXPECT_TRUE(store.DeleteKey("UpdateEnergyTimer_1hrFree"));

    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.All().empty());
    EXPECT_EQ(store.GetInt("Health_VoskGame", 10), 10);
    // The store is still usable after being emptied.
    ASSERT_TRUE(store.SetInt("Health_VoskGame", 9));
    EXPECT_EQ(store.GetInt("Health_VoskGame"), 9);
}

TYPED_TEST(PrefStoreContract, AllListsEveryKeySortedByteWise) {
    PrefStore& store = *this->store_;
    // Written out of order; byte order puts upper case before lower case,
    // "10" before "9", and non-ASCII (UTF-8 bytes >= 0x80) after ASCII.
    ASSERT_TRUE(store.SetInt("LevelStars_VoskGame_9", 2));
    ASSERT_TRUE(store.SetString("Ärger", "ä"));
    ASSERT_TRUE(store.SetInt("LevelStars_VoskGame_10", 3));
    ASSERT_TRUE(store.SetInt("b", 1));
    ASSERT_TRUE(store.SetString("B", "upper"));
    ASSERT_TRUE(store.SetInt("LevelStars_VoskGame_1", 1));

    // "_1" comes before "_10" because a prefix sorts before the longer key. The comparison covers
    // the kind of each value as well as the order.
    const std::vector<std::pair<std::string, PrefValue>> expected = {
        {"B", std::string("upper")},
        {"LevelStars_VoskGame_1", 1},
        {"LevelStars_VoskGame_10", 3},
        {"LevelStars_VoskGame_9", 2},
        {"b", 1},
        {"Ärger", std::string("ä")},
    };
    EXPECT_EQ(store.All(), expected);
}

// Steps that belong together (a price and what it buys) commit as one: all of them are kept,
// or, when the steps give up or any of them fails, none is, and the store reads as before.
TYPED_TEST(PrefStoreContract, ATransactionKeepsAllOfItsWritesOrNone) {
    PrefStore& store = *this->store_;
    ASSERT_TRUE(store.SetInt("TotalCoins_VoskGame", 6000));

    EXPECT_TRUE(store.Transact([&] {
        return store.SetInt("TotalCoins_VoskGame", 500) && store.SetInt("Health_VoskGame", 10);
    }));
    EXPECT_EQ(store.GetInt("TotalCoins_VoskGame"), 500);
    EXPECT_EQ(store.GetInt("Health_VoskGame"), 10);

    // Given up half-way: the write made before is undone, the store reads as before.
    EXPECT_FALSE(store.Transact([&] {
        EXPECT_TRUE(store.SetInt("TotalCoins_VoskGame", 0));
        EXPECT_TRUE(store.SetString("UnlockedGun_RPG_Vosk", "11"));
        EXPECT_TRUE(store.DeleteKey("Health_VoskGame"));
        EXPECT_EQ(store.GetInt("TotalCoins_VoskGame", -1), 0) << "the steps see their own writes";
        return false;
    }));
    EXPECT_EQ(store.GetInt("TotalCoins_VoskGame"), 500);
    EXPECT_EQ(store.GetInt("Health_VoskGame"), 10);
    EXPECT_FALSE(store.HasKey("UnlockedGun_RPG_Vosk"));

    // An inner transaction joins the outer one; its failure undoes the outer one too.
    EXPECT_FALSE(store.Transact([&] {
        EXPECT_TRUE(store.SetInt("Ach_Kill", 1));
        EXPECT_FALSE(store.Transact([&] { return store.SetInt("Ach_Jeep", 1) && false; }));
        return true;
    }));
    EXPECT_FALSE(store.HasKey("Ach_Kill"));
    EXPECT_FALSE(store.HasKey("Ach_Jeep"));
    EXPECT_TRUE(store.Transact([&] {
        return store.SetInt("Ach_Kill", 2) && store.Transact([&] { return store.SetInt("Ach_Jeep", 2); });
    }));
    EXPECT_EQ(store.GetInt("Ach_Kill"), 2);
    EXPECT_EQ(store.GetInt("Ach_Jeep"), 2);

    // Outside a transaction every write is still its own commit.
    EXPECT_TRUE(store.SetInt("Ach_Drone", 3));
    EXPECT_EQ(store.GetInt("Ach_Drone"), 3);
}

// The write observer (the event log) hears of a transaction's writes once they are committed,
// in the order made, and never of writes that were undone.
TEST(ObservedTransactions, OnlyCommittedWritesAreReported) {
    std::vector<std::string> reported;
    Prefs::Install(MakeMemoryPrefStore());
    Prefs::SetWriteObserver([&](std::string_view key, const std::optional<PrefValue>&) {
        reported.emplace_back(key);
    });
    EXPECT_FALSE(Prefs::Transact([&] {
        Prefs::SetInt("TotalCoins_VoskGame", 1);
        EXPECT_TRUE(reported.empty()) << "nothing is reported before the commit";
        return false;
    }));
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(Prefs::Transact([&] {
        return Prefs::SetInt("FIRST_TIME_DATA", 1) && Prefs::SetInt("TotalCoins_VoskGame", 1000);
    }));
    EXPECT_EQ(reported, (std::vector<std::string>{"FIRST_TIME_DATA", "TotalCoins_VoskGame"}));
    Prefs::SetWriteObserver(nullptr);
    Prefs::Install(nullptr);
}

// Until it commits, another connection to the same file (the `prefs` command, a killed
// game's next start) sees none of a transaction's writes.
TEST(SqliteTransactions, AnotherConnectionSeesNothingUntilTheCommit) {
    test::TempDir dir;
    std::string error;
    auto store = OpenSqlitePrefStore(dir.File("progress.db"), &error);
    ASSERT_NE(store, nullptr) << error;
    ASSERT_TRUE(store->SetInt("TotalCoins_VoskGame", 6000));
    EXPECT_TRUE(store->Transact([&] {
        EXPECT_TRUE(store->SetInt("TotalCoins_VoskGame", 500));
        EXPECT_TRUE(store->SetInt("Health_VoskGame", 10));
        auto other = OpenSqlitePrefStore(dir.File("progress.db"), &error);
        EXPECT_NE(other, nullptr) << error;
        if (other) {
            EXPECT_EQ(other->GetInt("TotalCoins_VoskGame"), 6000);
            EXPECT_FALSE(other->HasKey("Health_VoskGame"));
        }
        return true;
    }));
    auto after = OpenSqlitePrefStore(dir.File("progress.db"), &error);
    ASSERT_NE(after, nullptr) << error;
    EXPECT_EQ(after->GetInt("TotalCoins_VoskGame"), 500);
    EXPECT_EQ(after->GetInt("Health_VoskGame"), 10);
}

}  // namespace
}  // namespace engine
