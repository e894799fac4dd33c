// Lives as the player meets them: the cost of a start, the refill countdown, the catch-up
// after time away, the unlimited periods, the lives pop-up's offers and buttons.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "MetaTestSupport.h"
#include "RefusingPrefStore.h"
#include "engine/prefs/Prefs.h"
#include "meta/AchievmentsHandler.h"
#include "meta/HealthPurchaseController.h"
#include "state/DateTimeText.h"
#include "state/StaticVariables.h"

namespace metatest {
namespace {

using SV = StaticVariables;
using HPC = HealthPurchaseController;
using std::chrono::seconds;

// Fixture for the lives tests. A test about loading puts lives, timer and end times into the store
// first and then calls Open(), because waking the controller is what reads them. Later changes to
// lives go straight through StaticVariables, and Advance() with Frames() lets the controller
// notice that time has passed.
class LivesTest : public MetaTest {
protected:
    // The menu controller's object with the lives controller and the pop-up's texts and offers.
    HPC& Open() {
        // The object stays inactive while the components are added and the fields filled, so the
        // controller wakes with its texts, buttons and refill object already in place.
        engine::GameObject& root = Object("MenuController");
        root.SetActive(false);
        menu_ = root.AddComponent<FakeMenu>();
        c_ = root.AddComponent<HPC>();
        c_->text_AvaliableHealth_popUp = &AddText("txt_PopUpLives");
        c_->text_AvaliableHealth_TopBar = &AddText("txt_TopBarLives");
        c_->text_ReduceIndicator = &AddText("txt_Reduce");
        c_->text_TimerForNextEnergy = &AddText("txt_Timer");
        c_->btn_WatchVideo = &AddButton("Video");
        c_->btn_Buy1Energy = &AddButton("Buy1");
        c_->btn_Buy5Energy = &AddButton("Buy5");
        c_->btn_Buy10Energy = &AddButton("Buy10");
        c_->obj_FreeRefill = &Object("FreeRefill");
        // The listener passes the button's name on and looks up c_ at the moment of the press.
        // FreeRefill is a plain object without a button here, so tests send its name to
        // OnButtonClick themselves.
        for (const char* name : {"Video", "Buy1", "Buy5", "Buy10"})
            engine::ui::FindButton(name)->AddListener([this](const std::string& n) { c_->OnButtonClick(n); });
        // Activation comes last: the catch-up for time away has already happened when Open()
        // returns, and several tests check its result without running a frame.
        root.SetActive(true);
        return *c_;
    }
    static std::string Timer() { return engine::ui::ReadText("txt_Timer"); }
    // Reads the flag from the store rather than from the controller, so it also proves that the
    // change was saved.
    static bool TimerRuns() { return engine::Prefs::GetInt(HPC::str_EnergyTimerStart) == 1; }
    // Dereferences the result unchecked, so call it only where a readable time is known to be
    // stored.
    static TimePoint StoredDue() { return *DateTimeText::ReadStoredDateTime(HPC::str_EnergyTimer); }
    static bool Offered(const char* name) { return engine::ui::FindButton(name)->interactable; }
    // Leaves the menu: the controller goes with its scene.
    void Close() {
        // Resets the scene but leaves the preference store alone, which is what lets a following
        // Open() act as a return to the menu. c_ is cleared because its object went with the
        // scene.
        engine::World::Get().Reset();
        c_ = nullptr;
    }
    // A player who left the menu with `lives` and the next life due at `due`.
    static void StoreRunningTimer(int lives, TimePoint due) {
        // Must run before Open(), or before a Close() and a new Open(), because the stored timer
        // is taken up when the controller wakes.
        SV::iHealth(lives);
        engine::Prefs::SetInt(HPC::str_EnergyTimerStart, 1);
        DateTimeText::WriteStoredDateTime(HPC::str_EnergyTimer, due);
    }

    HPC* c_ = nullptr;
    FakeMenu* menu_ = nullptr;
};

TEST_F(LivesTest, FirstRunCreatesTheTimerStoppedAndShowsFull) {
    Open();
    Frames(1);
    EXPECT_EQ(engine::ui::ReadText("txt_PopUpLives"), "10/10");
    EXPECT_EQ(engine::ui::ReadText("txt_TopBarLives"), "10/10");
    EXPECT_EQ(Timer(), "Full");
    EXPECT_FALSE(TimerRuns());
    // Even a stopped timer has a due time in the store: the moment of creation, compared in whole
    // seconds.
    EXPECT_EQ(StoredDue(), std::chrono::floor<seconds>(engine::WallClock::Now()));
}

// Follows one life through the whole cycle: the start takes it from 10 to 9 and sets a due time
// 180 s ahead, the text counts down, and the life returns when the clock reaches that time.
TEST_F(LivesTest, AStartTakesALifeAndTheCountdownBringsItBack) {
    SV::iSelectedLevel(5);
    HPC& c = Open();
    ASSERT_TRUE(c.onPlayFromCharacterSelection());
    EXPECT_EQ(SV::iHealth(), 9);
    EXPECT_EQ(engine::ui::ReadText("txt_Reduce"), "-1");
    EXPECT_TRUE(TimerRuns());
    Frames(1);
    EXPECT_EQ(Timer(), "03:00") << "the next life is due 180 s after the start";
    Advance(seconds(1));
    Frames(1);
    EXPECT_EQ(Timer(), "02:59");
    // 1 s and 178 s make 179 s, so one second is left and the life must not have come yet.
    Advance(seconds(178));
    Frames(1);
    EXPECT_EQ(Timer(), "00:01");
    EXPECT_EQ(SV::iHealth(), 9);
    // At exactly 180 s the life is paid: reaching the due time is enough, it need not be passed.
    Advance(seconds(1));
    Frames(1);
    EXPECT_EQ(SV::iHealth(), 10);
    EXPECT_FALSE(TimerRuns()) << "full again: the timer stops";
    // The texts are read after one more frame, so the test does not demand that they change in the
    // same frame that pays the life.
    Frames(1);
    EXPECT_EQ(Timer(), "Full");
    EXPECT_EQ(engine::ui::ReadText("txt_TopBarLives"), "10/10");
}

TEST_F(LivesTest, EachIntervalBringsOneLifeWhileBelowTen) {
    SV::iHealth(7);
    HPC& c = Open();
    ASSERT_TRUE(c.reduceVal(2));  // 5 lives, timer running
    // Going from 5 to 10 takes five intervals with one frame each, so every payment must also set
    // the next due time, or the second pass would find nothing due.
    for (int expected = 6; expected <= 10; ++expected) {
        Advance(seconds(180));
        Frames(1);
        EXPECT_EQ(SV::iHealth(), expected);
    }
    // Three further intervals with the count already full must add nothing.
    Advance(seconds(180 * 3));
    Frames(3);
    EXPECT_EQ(SV::iHealth(), 10) << "never above 10 by refill";
}

// The rows fit one rule: missions up to 10 cost 1, 11 to 35 cost 2 and from 36 on cost 3, and a
// mission below the highest unlocked one costs one less, but at least 1. So mission 36 costs 3
// while it is the newest and 2 once 37 is unlocked, while mission 10 stays at 1.
TEST_F(LivesTest, CostOfAStartFollowsTheMissionAndProgress) {
    struct Case {
        int level, unlocked, cost;
    } cases[] = {{1, 1, 1},   {10, 10, 1},  {10, 30, 1},  {11, 11, 2},  {11, 12, 1}, {35, 35, 2},
                 {34, 40, 1}, {36, 36, 3},  {36, 37, 2},  {55, 55, 3},  {40, 55, 2}};
    for (const Case& k : cases)
        EXPECT_EQ(HPC::GetLevelCost(k.level, k.unlocked), k.cost) << "mission " << k.level << " of " << k.unlocked;
    // The interval in seconds depends on the unlocked mission, not on the one being played. Both
    // sides of each step are checked: 15 and 16, then 35 and 36.
    EXPECT_EQ(HPC::RefillIntervalFor(15), 180);
    EXPECT_EQ(HPC::RefillIntervalFor(16), 420);
    EXPECT_EQ(HPC::RefillIntervalFor(35), 420);
    EXPECT_EQ(HPC::RefillIntervalFor(36), 600);
}

// Mission 12 is the newest unlocked one and costs 2, one more than the player has. The refusal
// must leave the single life alone, yet the cost text still shows -2 so the player can see what
// was missing.
TEST_F(LivesTest, TooFewLivesRefuseTheStartAndTakeNothing) {
    SV::iHealth(1);
    SV::iSelectedLevel(12);
    SV::iUnlockedLevel(12);
    HPC& c = Open();
    EXPECT_FALSE(c.onPlayFromCharacterSelection());
    EXPECT_EQ(SV::iHealth(), 1);
    EXPECT_EQ(engine::ui::ReadText("txt_Reduce"), "-2");
}

// Mission 40 as the newest unlocked one costs 3, so a start that wrongly charged would show at
// once as 7 lives instead of 10.
TEST_F(LivesTest, AnUnlimitedPeriodMakesStartsFreeUntilItEnds) {
    DateTimeText::WriteStoredDateTime(HPC::str_Free1Hour, engine::WallClock::Now() + seconds(3600));
    SV::iSelectedLevel(40);
    SV::iUnlockedLevel(40);
    HPC& c = Open();
    // The flag is checked after a frame, in which the controller compares the stored end time with
    // the clock.
    Frames(1);
    EXPECT_TRUE(SV::isUnlimitedLife);
    EXPECT_TRUE(c.onPlayFromCharacterSelection());
    EXPECT_EQ(SV::iHealth(), 10) << "nothing taken";
    EXPECT_EQ(engine::ui::ReadText("txt_Reduce"), "-3") << "the cost is still shown";
    // The clock now stands exactly on the end time, which already counts as over. The next start
    // is charged again: 10 - 3 = 7.
    Advance(seconds(3600));
    Frames(1);
    EXPECT_FALSE(SV::isUnlimitedLife);
    EXPECT_FALSE(engine::Prefs::HasKey(HPC::str_Free1Hour)) << "a passed end time is deleted";
    EXPECT_TRUE(c.onPlayFromCharacterSelection());
    EXPECT_EQ(SV::iHealth(), 7);
}

TEST_F(LivesTest, TimeAwayIsCaughtUpWhenTheMenuLoads) {
    // The time past due is divided by the 180 s interval. 400 s hold two whole intervals with 40 s
    // over, which gives 5 + 2 = 7 lives and a next due time 40 s from now; 100 s hold none, so the
    // lives stay at 5 and the due time moves to 100 s from now. For rows that end full, nextDueIn
    // is a filler and is not checked.
    struct Case {
        int livesBefore;
        int secondsPastDue;
        int livesAfter;
        int nextDueIn;  // seconds from now
        bool running;
    } cases[] = {
        {5, 400, 7, 40, true},     // two whole intervals: two lives, the rest counts on
        {5, 100, 5, 100, true},    // less than an interval: nothing yet
        {8, 360, 10, 0, false},    // full again: the timer stops
        {3, 86400 * 3, 10, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.secondsPastDue);
        // A new store for each row, so that no lives or timer from the row before can leak in.
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        const TimePoint now = engine::WallClock::Now();
        StoreRunningTimer(k.livesBefore, now - seconds(k.secondsPastDue));
        Open();
        EXPECT_EQ(SV::iHealth(), k.livesAfter);
        EXPECT_EQ(TimerRuns(), k.running);
        if (k.running) {
            EXPECT_EQ(StoredDue(), now + seconds(k.nextDueIn));
            // The controller's own copy of the due time must agree with the store, since both are
            // set by the catch-up.
            EXPECT_EQ(c_->_CurrentTime, now + seconds(k.nextDueIn));
        }
        // The scene has to go before the next row, because Open() creates objects with the same
        // names again and the tests find them by name.
        Close();
    }
}

// However long the absence (or however damaged the store: lives near -2^31 and a due time in
// 1900 once took 4.5 million writes), the catch-up is worked out and written once.
TEST_F(LivesTest, ACatchUpIsWrittenOnceHoweverManyLivesFellDue) {
    struct Case {
        const char* what;
        int livesBefore;
        TimePoint due;
        int livesAfter;
    };
    // The wall clock stands still unless a test moves it, so one reading serves as the base for
    // the rows.
    const TimePoint now = engine::WallClock::Now();
    // Three days are 259200 s or 1440 intervals, far more than the seven lives missing from 3. The
    // last row joins the lowest int with the earliest time, the largest gap the catch-up can be
    // asked to close.
    const Case cases[] = {
        {"three days away", 3, now - std::chrono::hours(72), 10},
        {"two intervals away", 5, now - seconds(400), 7},
        {"a damaged store", INT_MIN, engine::WallClock::Earliest(), 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        stored::ForgetWarnings();
        // The starting values are stored before the observer is set, so their own writes are not
        // counted.
        StoreRunningTimer(k.livesBefore, k.due);
        std::map<std::string, int> writes;
        // The observer holds a reference to this pass's map. It is taken off again right after
        // Open(), before the map goes out of scope and before Close().
        engine::Prefs::SetWriteObserver(
            [&](std::string_view key, const std::optional<engine::PrefValue>&) { ++writes[std::string(key)]; });
        Open();
        engine::Prefs::SetWriteObserver(nullptr);
        EXPECT_EQ(SV::iHealth(), k.livesAfter);
        EXPECT_EQ(writes[std::string(SV::str_HealthData)], 1) << "the lives, written once";
        // At most one write rather than exactly one: in the row that ends at 7 lives the timer
        // simply keeps running, so its flag need not be written.
        EXPECT_LE(writes[std::string(HPC::str_EnergyTimerStart)], 1);
        EXPECT_EQ(writes[std::string(HPC::str_EnergyTimer)], 1) << "the next due time, written once";
        Close();
    }
    // Counted over the three rows together: the two ordinary absences must not add a warning of
    // their own.
    EXPECT_EQ(TakeWarnings().size(), 1u) << "the damaged lives are reported";
}

// A clock set back after a day-6 or day-7 bonus leaves an end time further ahead than the
// bonus grants (a year back: a year of free missions). It is cut to the whole period from now.
TEST_F(LivesTest, AnUnlimitedPeriodNeverRunsLongerThanTheBonusGrants) {
    // A row holds the key, how far ahead its stored end time lies, and the longest period that key
    // may grant: 10800 s for three hours, 3600 s for one.
    struct Case {
        std::string_view key;
        std::chrono::seconds stored, longest;
    };
    for (const Case& k : {Case{HPC::str_Free3Hours, std::chrono::hours(24 * 365), seconds(10800)},
                          Case{HPC::str_Free1Hour, std::chrono::hours(30), seconds(3600)}}) {
        SCOPED_TRACE(std::string(k.key));
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        // The flag is a static that outlives both the scene and the store, so it is put back by
        // hand to make each row prove that the controller sets it.
        SV::isUnlimitedLife = false;
        const TimePoint now = engine::WallClock::Now();
        DateTimeText::WriteStoredDateTime(k.key, now + k.stored);
        Open();
        Frames(1);
        EXPECT_TRUE(SV::isUnlimitedLife);
        // The shortened end time must be in the store as well, or the next visit to the menu would
        // meet the distant one again.
        EXPECT_EQ(*DateTimeText::ReadStoredDateTime(k.key), now + k.longest);
        const auto warnings = TakeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(k.key), std::string::npos) << warnings[0];
        // One second before the shortened end the period still holds, and the next second ends it.
        // Together the two steps pin the length exactly.
        Advance(k.longest - seconds(1));
        Frames(1);
        EXPECT_TRUE(SV::isUnlimitedLife);
        Advance(seconds(1));
        Frames(1);
        EXPECT_FALSE(SV::isUnlimitedLife) << "the period ends when the bonus says";
        EXPECT_FALSE(engine::Prefs::HasKey(k.key));
        // An end time that simply runs out is ordinary and must not be reported.
        EXPECT_TRUE(TakeWarnings().empty());
        Close();
    }
}

// A price and the lives it buys, and the free refill's mark and its lives, are one commit:
// a disk that fills up between the two writes takes neither.
TEST_F(LivesTest, APurchaseOrRefillThatCannotBeStoredTakesNothing) {
    // Prefs takes ownership of the store, but moving the unique_ptr does not move the object, so
    // the reference stays usable for as long as this store is installed.
    auto store = std::make_unique<testsupport::RefusingPrefStore>();
    testsupport::RefusingPrefStore& disk = *store;
    engine::Prefs::Install(std::move(store));
    SV::iHealth(4);
    SV::iTotalCoins(30000);
    HPC& c = Open();
    // Purchases are answered only in this pop-up state. Without it the presses below would be
    // ignored and the refusal would prove nothing.
    SV::mPopUpState = ePOPUP_STATE::HealthPurchase;
    // Only the lives are refused. The coins and the refill mark could still be written alone,
    // which is the half-done result this test rules out.
    disk.Refuse({std::string(SV::str_HealthData)});
    c.OnButtonClick("Buy5");
    EXPECT_EQ(SV::iTotalCoins(), 30000) << "no coins went without the lives";
    EXPECT_EQ(SV::iHealth(), 4);
    c.OnButtonClick("FreeRefill");
    EXPECT_FALSE(engine::Prefs::HasKey(HPC::str_FreeRefill)) << "the free refill is still to be had";
    EXPECT_EQ(SV::iHealth(), 4);

    // With nothing refused the same presses go through: 30000 - 25000 = 5000 coins and 4 + 5 = 9
    // lives, then the refill tops up to 10. That also shows the failed attempts left no trace that
    // blocks a second one.
    disk.Refuse({});
    c.OnButtonClick("Buy5");
    EXPECT_EQ(SV::iTotalCoins(), 5000);
    EXPECT_EQ(SV::iHealth(), 9);
    c.OnButtonClick("FreeRefill");
    EXPECT_EQ(SV::iHealth(), 10);
    EXPECT_TRUE(engine::Prefs::HasKey(HPC::str_FreeRefill));
}

TEST_F(LivesTest, ALaterRefillIntervalComesWithProgress) {
    // With 20 missions unlocked the interval is 420 s, and it must be known before the catch-up
    // divides by it: 900 s are two intervals and 60 s over, so 4 + 2 = 6 lives and a next due time
    // 60 s away. Counting with 180 s would give five lives instead.
    SV::iUnlockedLevel(20);
    const TimePoint now = engine::WallClock::Now();
    StoreRunningTimer(4, now - seconds(900));
    HPC& c = Open();
    EXPECT_EQ(c.iDiffInTimeToCheck, 420);
    EXPECT_EQ(SV::iHealth(), 6);
    EXPECT_EQ(StoredDue(), now + seconds(60));
}

TEST_F(LivesTest, AClockSetBackNeverPushesTheNextLifeBeyondOneInterval) {
    SV::iSelectedLevel(3);
    HPC& c = Open();
    ASSERT_TRUE(c.onPlayFromCharacterSelection());
    // 100 of the 180 s have passed, so 80 s are left.
    Advance(seconds(100));
    Frames(1);
    EXPECT_EQ(Timer(), "01:20");
    engine::WallClock::SetFixed(engine::WallClock::Now() - std::chrono::hours(24));
    Frames(1);
    EXPECT_EQ(Timer(), "03:00") << "a day back would otherwise read 1441:20";
    // The cut must change the due time itself and not just the text: the life arrives 180 s after
    // the clock went back.
    Advance(seconds(180));
    Frames(1);
    EXPECT_EQ(SV::iHealth(), 10);

    // The same when the menu loads after the clock went back.
    SV::iHealth(9);
    // The store outlives Close(), so the following Open() finds a due time 30 hours ahead and must
    // cut it to one interval.
    StoreRunningTimer(9, engine::WallClock::Now() + std::chrono::hours(30));
    Close();
    Open();
    EXPECT_EQ(StoredDue(), std::chrono::floor<seconds>(engine::WallClock::Now()) + seconds(180));
    EXPECT_EQ(SV::iHealth(), 9);
}

// The stored text has the shape of a date, but no such day, hour or minute exists. The timer stays
// on and a whole new interval starts from now, so the player neither gains lives nor loses the
// refill.
TEST_F(LivesTest, AnUnreadableDueTimeRestartsTheCountdownWithoutFreeLives) {
    SV::iHealth(6);
    engine::Prefs::SetInt(HPC::str_EnergyTimerStart, 1);
    engine::Prefs::SetString(HPC::str_EnergyTimer, "31/02/2026 25:61");
    Open();
    EXPECT_EQ(SV::iHealth(), 6) << "no life for a time nobody can read";
    EXPECT_TRUE(TimerRuns());
    EXPECT_EQ(StoredDue(), std::chrono::floor<seconds>(engine::WallClock::Now()) + seconds(180));
    const hc_test::Lines warnings = TakeWarnings();
    ASSERT_EQ(warnings.size(), 1u) << "one warning, naming the key";
    EXPECT_NE(warnings[0].find("UpdateEnergyTimer"), std::string::npos);
    Advance(seconds(180));
    Frames(1);
    EXPECT_EQ(SV::iHealth(), 7) << "and the refill goes on";

    // A full player with an unreadable text simply gets a fresh, stopped timer.
    Close();
    // Empties the list of warnings, so the count at the end belongs to the second part alone.
    EXPECT_EQ(TakeWarnings().size(), 0u);
    // The new store has no stored lives, so the player is full again, and no running flag either.
    engine::Prefs::Install(engine::MakeMemoryPrefStore());
    engine::Prefs::SetInt(HPC::str_EnergyTimer, 5);  // a number where a text belongs
    Open();
    EXPECT_FALSE(TimerRuns());
    EXPECT_EQ(StoredDue(), std::chrono::floor<seconds>(engine::WallClock::Now()));
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

// The flag starts as true to prove that the bad entry ends the period. Three frames bring one
// warning, because the key is deleted the first time it is found unreadable.
TEST_F(LivesTest, AnUnreadableUnlimitedEndTimeEndsThePeriodOnce) {
    engine::Prefs::SetString(HPC::str_Free3Hours, "tomorrow");
    SV::isUnlimitedLife = true;
    Open();
    Frames(3);
    EXPECT_FALSE(SV::isUnlimitedLife);
    EXPECT_FALSE(engine::Prefs::HasKey(HPC::str_Free3Hours));
    EXPECT_EQ(TakeWarnings().size(), 1u);
}

// A pack is offered only if it fits under 10: the video's two lives need 8 or fewer, Buy5 needs 5
// or fewer and Buy10 needs 0. The free refill is offered at any count below 10 until it has been
// used. The row with 12 checks a count above the limit.
TEST_F(LivesTest, ThePopUpOffersWhatTheLivesAllow) {
    struct Case {
        int lives;
        bool buy1, video, buy5, buy10, freeRefill;
    } cases[] = {
        {12, false, false, false, false, false}, {10, false, false, false, false, false},
        {9, true, false, false, false, true},    {8, true, true, false, false, true},
        {6, true, true, false, false, true},     {5, true, true, true, false, true},
        {1, true, true, true, false, true},      {0, true, true, true, true, true},
    };
    HPC& c = Open();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lives);
        SV::iHealth(k.lives);
        // The offers are worked out by this call, so it has to follow each change of the lives.
        c.OnOpeningEnergyPurchasePopUp();
        EXPECT_EQ(Offered("Buy1"), k.buy1);
        EXPECT_EQ(Offered("Video"), k.video);
        EXPECT_EQ(Offered("Buy5"), k.buy5);
        EXPECT_EQ(Offered("Buy10"), k.buy10);
        // A pack that is not offered is also drawn half transparent.
        EXPECT_EQ(engine::ui::FindImage("Buy5")->color.a, k.buy5 ? 1.0f : 0.5f);
        // FindAny is used because the object may be inactive at this point.
        EXPECT_EQ(engine::World::Get().ActiveScene().FindAny("FreeRefill")->activeSelf(), k.freeRefill);
    }
}

// The numbers give the prices: five lives cost 25000 coins (30000 - 5000) and one life costs 5500.
TEST_F(LivesTest, BuyingLivesPaysCoinsOrOpensTheShop) {
    SV::iHealth(4);
    SV::iTotalCoins(30000);
    HPC& c = Open();
    SV::mPopUpState = ePOPUP_STATE::HealthPurchase;
    c.OnOpeningEnergyPurchasePopUp();
    EXPECT_TRUE(engine::ui::PressButton("Buy5"));
    EXPECT_EQ(SV::iHealth(), 9);
    EXPECT_EQ(SV::iTotalCoins(), 5000);
    EXPECT_FALSE(Offered("Buy5")) << "the offers follow the new count";

    EXPECT_TRUE(engine::ui::PressButton("Buy1"));
    EXPECT_EQ(SV::iHealth(), 9) << "5000 coins do not buy a life";
    EXPECT_EQ(SV::iTotalCoins(), 5000);
    // Too few coins lead to the menu controller, which is asked to press Shop, and neither coins
    // nor lives change.
    EXPECT_EQ(menu_->pressed, std::vector<std::string>{"Shop"});

    // Exactly the price is enough and leaves 0 coins.
    SV::iTotalCoins(5500);
    EXPECT_TRUE(engine::ui::PressButton("Buy1"));
    EXPECT_EQ(SV::iHealth(), 10);
    EXPECT_EQ(SV::iTotalCoins(), 0);
    EXPECT_FALSE(TimerRuns());

    // Outside the pop-up's state nothing reacts.
    SV::iHealth(0);
    SV::iTotalCoins(100000);
    // Refreshed while the pop-up's state still holds, so that Buy10 is enabled at 0 lives. The
    // press then really reaches the controller, and it is the state None that stops it.
    c.OnOpeningEnergyPurchasePopUp();
    SV::mPopUpState = ePOPUP_STATE::None;
    EXPECT_TRUE(engine::ui::PressButton("Buy10"));
    EXPECT_EQ(SV::iHealth(), 0);
    EXPECT_EQ(SV::iTotalCoins(), 100000);
}

TEST_F(LivesTest, TheFreeRefillFillsUpOnceAndNeverShowsAgain) {
    SV::iHealth(3);
    HPC& c = Open();
    SV::mPopUpState = ePOPUP_STATE::HealthPurchase;
    c.OnOpeningEnergyPurchasePopUp();
    // The pointer stays usable while the object is hidden, because the refill deactivates it
    // without destroying it.
    auto* offer = engine::World::Get().ActiveScene().FindAny("FreeRefill");
    EXPECT_TRUE(offer->activeSelf());
    c.OnButtonClick("FreeRefill");
    EXPECT_EQ(SV::iHealth(), 10);
    EXPECT_EQ(engine::Prefs::GetInt(HPC::str_FreeRefill), 1);
    EXPECT_FALSE(offer->activeSelf());
    // Two lives would normally bring the offer back, so from here on only the stored mark can keep
    // it away.
    SV::iHealth(2);
    c.OnButtonClick("FreeRefill");
    EXPECT_EQ(SV::iHealth(), 2) << "used once: a stray press pays nothing";
    EXPECT_FALSE(offer->activeSelf());
}

TEST_F(LivesTest, AWatchedVideoPaysTwoLivesCappedAndCountsTowardsAchievements) {
    SV::iHealth(9);
    auto& adsObject = Object("AdManager");
    FakeAds* ads = adsObject.AddComponent<FakeAds>();
    HPC& c = Open();
    SV::mPopUpState = ePOPUP_STATE::HealthPurchase;
    SV::iHealth(8);
    // The offers are computed at 8 lives, where the video still fits. Raising the count afterwards
    // does not refresh them, so the button can still be pressed at 9.
    c.OnOpeningEnergyPurchasePopUp();
    SV::iHealth(9);  // a life came in while the pop-up was open

    EXPECT_TRUE(engine::ui::PressButton("Video"));
    EXPECT_EQ(ads->shownKey, 5);
    EXPECT_EQ(ads->shownType, "videoad");
    EXPECT_EQ(engine::Prefs::GetInt("RewardKey"), 5);
    // Closing early ends the show, so the WatchToEnd() that follows finds nothing showing and pays
    // nothing.
    ads->CloseEarly();
    ads->WatchToEnd();
    EXPECT_EQ(SV::iHealth(), 9) << "closed early: nothing paid";
    EXPECT_EQ(engine::Prefs::GetInt(AchievmentsHandler::str_RefillVideo), 0);

    SV::iHealth(7);
    c.OnOpeningEnergyPurchasePopUp();
    SV::iHealth(9);
    EXPECT_TRUE(engine::ui::PressButton("Video"));
    ads->WatchToEnd();
    EXPECT_EQ(SV::iHealth(), 10) << "9 + 2 is capped at 10";
    EXPECT_EQ(engine::Prefs::GetInt(AchievmentsHandler::str_RefillVideo), 1);
    // The default of -1 tells a missing key from a stored value.
    EXPECT_EQ(engine::Prefs::GetInt("VK_Achievements_3", -1), 1) << "the first refill video reaches achievement 3";
    EXPECT_EQ(SV::iCompletedAchievements(), 1);

    // No video ready: the press shows nothing and pays nothing.
    ads->ready = false;
    SV::iHealth(2);
    c.OnOpeningEnergyPurchasePopUp();
    EXPECT_TRUE(engine::ui::PressButton("Video"));
    ads->WatchToEnd();
    EXPECT_EQ(SV::iHealth(), 2);
}

// Part of a second counts as a whole one, so 00:00 never appears while time is left: 179001 ms
// become 180 s and 1 ms becomes 1 s. A time already past is shown as 00:00, not as a negative
// number.
TEST_F(LivesTest, CountdownTextRoundsUpToWholeSeconds) {
    using std::chrono::milliseconds;
    EXPECT_EQ(HPC::FormatCountdown(seconds(180)), "03:00");
    EXPECT_EQ(HPC::FormatCountdown(milliseconds(179001)), "03:00");
    EXPECT_EQ(HPC::FormatCountdown(milliseconds(59999)), "01:00");
    EXPECT_EQ(HPC::FormatCountdown(milliseconds(1)), "00:01");
    EXPECT_EQ(HPC::FormatCountdown(seconds(0)), "00:00");
    EXPECT_EQ(HPC::FormatCountdown(seconds(-5)), "00:00");
    EXPECT_EQ(HPC::FormatCountdown(seconds(600)), "10:00");
}

}  // namespace
}  // namespace metatest
