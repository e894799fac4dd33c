// The daily bonus ladder across claimed, unclaimed and skipped days, a clock set back, the
// summer-time nights, a damaged store, and what each day pays.
#include <gtest/gtest.h>

#include <climits>

#include "MetaTestSupport.h"
#include "RefusingPrefStore.h"
#include "engine/prefs/Prefs.h"
#include "menu/DailyBonusScript.h"
#include "menu/DailyBonusUIHandler.h"
#include "meta/HealthPurchaseController.h"
#include "state/DateTimeText.h"
#include "state/StaticVariables.h"

namespace metatest {
namespace {

using SV = StaticVariables;
using DB = DailyBonusScript;

// Plays the bonus the way the menu does: Load wakes the script, which compares the stored day with
// the clock and decides what to offer, then OpenPopUp shows it and OnClaimClick pays. The stored
// day, the day count and the claimed flag live in the store and so survive each Load, which is how
// a test strings several days together.
class DailyBonusTest : public MetaTest {
protected:
    // The menu scene loads: the bonus decides as its object wakes.
    void Load() {
        // Clears the previous scene, so a pop-up or menu pointer taken before this call must not
        // be used afterwards. The fake menu is put in place before the bonus wakes.
        engine::World::Get().Reset();
        menu_ = Object("MenuController").AddComponent<FakeMenu>();
        Object("DailyBonus").AddComponent<DailyBonusScript>();
    }
    // Opens the pop-up (seven pictures, each with a "today" marker) and runs its first frame.
    DailyBonusUIHandler& OpenPopUp() {
        engine::GameObject& popUp = Object("DailyBonusPopUp");
        // Kept off until the seven pictures are listed, so that the handler starts with a full
        // set. The frame after switching it on lets the handler mark today's picture before the
        // test looks.
        popUp.SetActive(false);
        auto* h = popUp.AddComponent<DailyBonusUIHandler>();
        for (int d = 1; d <= 7; ++d) {
            engine::GameObject& day = Object("Day" + std::to_string(d), &popUp);
            // Pushed in day order, so the picture of day d has index d - 1.
            h->_TodayButton.push_back(day.AddComponent<engine::ui::Image>());
            Object("Today" + std::to_string(d), &day);
        }
        popUp.SetActive(true);
        Frames(1);
        return *h;
    }
    static int Day() { return engine::Prefs::GetInt(DB::_dailyBonusDaysCount); }
    static bool Claimed() { return engine::Prefs::GetInt(DB::_dailyBonusClaimed) == 1; }
    // Which pictures are enabled with their marker shown.
    static std::vector<int> Highlighted() {
        std::vector<int> out;
        auto& scene = engine::World::Get().ActiveScene();
        for (int d = 1; d <= 7; ++d) {
            const bool image = scene.FindAny("Day" + std::to_string(d))->GetComponent<engine::ui::Image>()->enabled();
            const bool marker = scene.FindAny("Today" + std::to_string(d))->activeSelf();
            // Picture and marker have to change together; if one is on without the other the test
            // fails here, naming the day.
            EXPECT_EQ(image, marker) << "day " << d;
            if (image) out.push_back(d);
        }
        return out;
    }
    // Builds a new pop-up on each call, so call Load first; otherwise the scene would hold two
    // sets of objects with the same names.
    void Claim() { OpenPopUp().OnClaimClick(); }
    // Steps in units of 24 hours, which equals a calendar day except across a clock change. The
    // summer-time test therefore sets its times directly.
    static void NextDay(int days = 1) { Advance(std::chrono::hours(24 * days)); }

    // Owned by the scene and replaced by each Load.
    FakeMenu* menu_ = nullptr;
};

TEST_F(DailyBonusTest, FirstRunOffersDayOneAndTheClaimPaysAndCloses) {
    Load();
    EXPECT_TRUE(DB::isDailyBonusAvaliable);
    EXPECT_EQ(Day(), 1);
    EXPECT_FALSE(Claimed());
    // The stored day is local midnight with its UTC offset, not the moment of the wake.
    EXPECT_EQ(engine::Prefs::GetString(DB::_dailyBonusStrin), "2026-03-02 00:00:00 +01:00");
    DailyBonusUIHandler& popUp = OpenPopUp();
    EXPECT_EQ(Highlighted(), std::vector<int>{1});
    popUp.OnClaimClick();
    EXPECT_EQ(SV::iTotalCoins(), 1500);
    EXPECT_TRUE(Claimed());
    EXPECT_EQ(menu_->topBarRefreshes, 1);
    EXPECT_EQ(menu_->pressed, std::vector<std::string>{"Close"});

    // The handler is still alive after the first claim, so the claimed state has to stop the
    // second payment; closing the pop-up is not enough.
    popUp.OnClaimClick();
    EXPECT_EQ(SV::iTotalCoins(), 1500) << "a second tap while the pop-up leaves pays nothing";
    Load();
    EXPECT_FALSE(DB::isDailyBonusAvaliable) << "the same day after a claim offers nothing";
}

TEST_F(DailyBonusTest, TheLadderClimbsOnClaimedDaysAndRestartsOtherwise) {
    // Each step: days forward, then what the wake offers, then whether the player claims.
    struct Step {
        // The steps share one store and build on each other, so their order matters. The day rises
        // by one if the last offer was yesterday's and was claimed. Day 2 left unclaimed leads
        // back to 1, and so does the two-day step after day 3 was claimed.
        int daysForward;
        bool available;
        int day;
        bool claim;
    } steps[] = {
        {0, true, 1, true},    // first run
        {1, true, 2, false},   // next day: day 2, left unclaimed
        {0, true, 2, false},   // reopened the same day: the same day again
        {1, true, 1, true},    // yesterday unclaimed: back to day 1
        {1, true, 2, true},
        {1, true, 3, true},
        {2, true, 1, true},    // a day skipped: day 1
        {1, true, 2, true},
        {0, false, 2, false},  // same day after claiming: nothing
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        NextDay(s.daysForward);
        Load();
        EXPECT_EQ(DB::isDailyBonusAvaliable, s.available);
        EXPECT_EQ(Day(), s.day);
        // Left out for unclaimed steps, so the next Load finds the day offered but its flag not
        // set.
        if (s.claim) Claim();
    }
}

TEST_F(DailyBonusTest, EachDayPaysItsRewardAndDaySevenRepeats) {
    struct Expect {
        // What one claim must add or switch on. The picture is listed apart from the day count,
        // because the count goes on to 8 and 9 while the picture stays at 7.
        int coins, lives;
        bool halfUpgrade, halfPurchase;
        std::string_view unlimitedKey;
        int unlimitedSeconds;
        int picture;
    } days[] = {
        {1500, 0, false, false, {}, 0, 1},
        {2000, 2, false, false, {}, 0, 2},
        {3500, 5, false, false, {}, 0, 3},
        {0, 0, true, false, {}, 0, 4},
        {0, 0, false, true, {}, 0, 5},
        {10000, 0, false, false, HealthPurchaseController::str_Free1Hour, 3600, 6},
        {50000, 0, false, false, HealthPurchaseController::str_Free3Hours, 10800, 7},
        {50000, 0, false, false, HealthPurchaseController::str_Free3Hours, 10800, 7},
        {50000, 0, false, false, HealthPurchaseController::str_Free3Hours, 10800, 7},
    };
    for (size_t d = 0; d < std::size(days); ++d) {
        SCOPED_TRACE(d + 1);
        const Expect& e = days[d];
        if (d > 0) NextDay();
        Load();
        ASSERT_TRUE(DB::isDailyBonusAvaliable);
        // These effects are statics and outlive the scene. Day 4 turns on the half-price upgrade,
        // for instance, and the wake on day 5 must have turned it off before the new claim.
        EXPECT_FALSE(SV::isHalfPriceUpgrade || SV::isHalfPricePurchase || SV::isUnlimitedLife)
            << "a new bonus clears yesterday's effects";
        ASSERT_EQ(Day(), static_cast<int>(d) + 1);
        // Fixed starting values make each day's sum independent of the days before. With 9 lives,
        // day 3 gives 9 + 5 = 14, which a cap at 10 would cut.
        SV::iTotalCoins(100);
        SV::iHealth(9);
        // Both end times are removed so that the one read after the claim was written by that
        // claim. Days 7 to 9 use the same key, and an old value could otherwise hide a missing
        // write.
        engine::Prefs::DeleteKey(HealthPurchaseController::str_Free1Hour);
        engine::Prefs::DeleteKey(HealthPurchaseController::str_Free3Hours);
        DailyBonusUIHandler& popUp = OpenPopUp();
        EXPECT_EQ(Highlighted(), std::vector<int>{e.picture});
        popUp.OnClaimClick();
        EXPECT_EQ(SV::iTotalCoins(), 100 + e.coins);
        EXPECT_EQ(SV::iHealth(), 9 + e.lives) << "bonus lives are not capped at 10";
        EXPECT_EQ(SV::isHalfPriceUpgrade, e.halfUpgrade);
        EXPECT_EQ(SV::isHalfPricePurchase, e.halfPurchase);
        EXPECT_EQ(SV::isUnlimitedLife, e.unlimitedSeconds > 0);
        if (e.unlimitedSeconds > 0) {
            auto end = DateTimeText::ReadStoredDateTime(e.unlimitedKey);
            ASSERT_TRUE(end);
            // The stored text holds whole seconds, so the clock is rounded down before the
            // comparison.
            EXPECT_EQ(*end, std::chrono::floor<std::chrono::seconds>(engine::WallClock::Now()) +
                                std::chrono::seconds(e.unlimitedSeconds));
        }
    }
}

TEST_F(DailyBonusTest, AClockSetBackOffersNothingAndForwardAgainContinues) {
    Load();
    Claim();
    NextDay();
    Load();
    Claim();  // day 2 claimed
    // The store now says 3 March and the clock 2 March. The wake offers nothing and stores the
    // 2nd, but leaves the count at 2 and the claim in place. One day forward then looks like an
    // ordinary next day and gives day 3.
    engine::WallClock::Advance(std::chrono::hours(-24));
    Load();
    EXPECT_FALSE(DB::isDailyBonusAvaliable);
    EXPECT_EQ(engine::Prefs::GetString(DB::_dailyBonusStrin), "2026-03-02 00:00:00 +01:00")
        << "the earlier day is written back";
    EXPECT_EQ(Day(), 2);
    NextDay();
    Load();
    EXPECT_TRUE(DB::isDailyBonusAvaliable);
    EXPECT_EQ(Day(), 3);
}

// Days have to be counted by local date, not by elapsed hours. From 00:30 on 29 March to 00:15 on
// the 30th just 22 h 45 min pass, yet that is the next day. From 23:00 on 24 October to 23:59 on
// the 25th it is 25 h 59 min, and still one day.
TEST_F(DailyBonusTest, SummerTimeNightsCountAsOneCalendarDay) {
    // Spring forward on 29 March: that local day has 23 hours. Claimed on the 29th, the 30th
    // is the next day; claimed on the 28th, the 30th has skipped one.
    struct Case {
        TimePoint claimedAt, reopenedAt;
        int expectedDay;
    } cases[] = {
        {At(2026, 3, 29, 0, 30), At(2026, 3, 30, 0, 15), 2},
        {At(2026, 3, 29, 23, 50), At(2026, 3, 30, 23, 10), 2},
        {At(2026, 3, 28, 0, 10), At(2026, 3, 30, 23, 50), 1},
        // Fall back on 25 October: that day has 25 hours.
        {At(2026, 10, 25, 0, 10), At(2026, 10, 26, 0, 5), 2},
        {At(2026, 10, 24, 23, 0), At(2026, 10, 25, 23, 59), 2},
        {At(2026, 10, 24, 0, 5), At(2026, 10, 26, 0, 1), 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(DateTimeText::Format(k.claimedAt) + " -> " + DateTimeText::Format(k.reopenedAt));
        // Each case begins as a first run, so the first claim is day 1. On reopening, 2 means the
        // next day was recognised and 1 means a day was skipped.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        engine::WallClock::SetFixed(k.claimedAt);
        Load();
        Claim();
        engine::WallClock::SetFixed(k.reopenedAt);
        Load();
        EXPECT_TRUE(DB::isDailyBonusAvaliable);
        EXPECT_EQ(Day(), k.expectedDay);
    }
}

TEST_F(DailyBonusTest, AnUnreadableStoredDayIsTakenAsToday) {
    // Claimed on day 3, then the stored day got damaged: nothing more today, the streak goes on.
    engine::Prefs::SetString(DB::_dailyBonusStrin, "03/02/2026");
    engine::Prefs::SetInt(DB::_dailyBonusDaysCount, 3);
    engine::Prefs::SetInt(DB::_dailyBonusClaimed, 1);
    Load();
    EXPECT_FALSE(DB::isDailyBonusAvaliable) << "no second bonus for a damaged text";
    EXPECT_EQ(Day(), 3);
    const hc_test::Lines warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("CheckDailyBonus"), std::string::npos) << warnings[0];
    EXPECT_EQ(engine::Prefs::GetString(DB::_dailyBonusStrin), "2026-03-02 00:00:00 +01:00")
        << "a readable day replaces it";
    NextDay();
    Load();
    EXPECT_TRUE(DB::isDailyBonusAvaliable);
    EXPECT_EQ(Day(), 4);
    EXPECT_EQ(TakeWarnings().size(), 0u) << "the mended day reads back";

    // Not claimed yet on that day: the same day is offered again.
    engine::Prefs::SetString(DB::_dailyBonusStrin, "");
    engine::Prefs::SetInt(DB::_dailyBonusClaimed, 0);
    Load();
    EXPECT_TRUE(DB::isDailyBonusAvaliable);
    EXPECT_EQ(Day(), 4);
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

TEST_F(DailyBonusTest, ADamagedDayCountRestartsTheLadderAtDayOne) {
    struct Case {
        int daysAgo;
        bool claimed;
        int stored;
    } cases[] = {{1, true, 0}, {1, true, -4}, {0, false, 0}, {0, false, -2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        DateTimeText::WriteStoredDate(DB::_dailyBonusStrin,
                                      engine::WallClock::Now() - std::chrono::hours(24 * k.daysAgo));
        engine::Prefs::SetInt(DB::_dailyBonusDaysCount, k.stored);
        engine::Prefs::SetInt(DB::_dailyBonusClaimed, k.claimed ? 1 : 0);
        Load();
        ASSERT_TRUE(DB::isDailyBonusAvaliable);
        EXPECT_EQ(Day(), 1);
        SV::iTotalCoins(0);
        Claim();
        EXPECT_EQ(SV::iTotalCoins(), 1500) << "a damaged count still pays day 1";
    }
    // A count below 0 is read as 0 by the clamping reader, which says so once for the key.
    const auto warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"CheckDailyBonusDays\" holds -4"), std::string::npos) << warnings[0];
}

// The day's reward and the claimed flag are one commit: a disk that fills up between them
// pays nothing and leaves today's bonus to be claimed, never a claimed day without its coins.
TEST_F(DailyBonusTest, AClaimWhoseRewardCannotBeStoredLeavesTheBonusToBeClaimed) {
    auto store = std::make_unique<testsupport::RefusingPrefStore>();
    testsupport::RefusingPrefStore& disk = *store;
    engine::Prefs::Install(std::move(store));
    DateTimeText::WriteStoredDate(DB::_dailyBonusStrin, engine::WallClock::Now() - std::chrono::hours(24));
    engine::Prefs::SetInt(DB::_dailyBonusDaysCount, 5);
    engine::Prefs::SetInt(DB::_dailyBonusClaimed, 1);
    Load();
    ASSERT_EQ(Day(), 6);
    disk.Refuse({std::string(SV::str_TotalCoinsData)});
    Claim();
    EXPECT_FALSE(Claimed());
    EXPECT_TRUE(DB::CanClaimToday());
    EXPECT_FALSE(SV::isUnlimitedLife) << "no free hour without its coins";
    EXPECT_FALSE(engine::Prefs::HasKey(HealthPurchaseController::str_Free1Hour));
    EXPECT_EQ(SV::iTotalCoins(), 0);
    disk.Refuse({});
    Claim();
    EXPECT_TRUE(Claimed());
    EXPECT_EQ(SV::iTotalCoins(), 10000);
    EXPECT_TRUE(SV::isUnlimitedLife);
}

// The day count only grows; a damaged count at the top stays there instead of wrapping to a
// negative day, and a reward on top of a huge coin total stops at the top too.
TEST_F(DailyBonusTest, TheStreakAndItsCoinsNeverWrap) {
    DateTimeText::WriteStoredDate(DB::_dailyBonusStrin, engine::WallClock::Now() - std::chrono::hours(24));
    engine::Prefs::SetInt(DB::_dailyBonusDaysCount, INT_MAX);
    engine::Prefs::SetInt(DB::_dailyBonusClaimed, 1);
    SV::iTotalCoins(INT_MAX - 5);
    Load();
    EXPECT_EQ(Day(), INT_MAX);
    Claim();
    EXPECT_EQ(SV::iTotalCoins(), INT_MAX);
}

}  // namespace
}  // namespace metatest
