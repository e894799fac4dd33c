// The menu driver's decisions from a screen state and the buttons on screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "autoplay/MenuDriver.h"

namespace {

using autoplay::MenuDriver;

// The set moves into the view's open callback, so a button counts as on screen exactly when its
// name is in the set. The default of 5 seconds rested must not fall below MenuDriver::kPopUpGrace,
// or the Menu row of the table below would wait instead of pressing Play.
MenuDriver::View ViewWith(std::set<std::string> open, double rested = 5.0, bool bonus = false) {
    MenuDriver::View v;
    v.open = [open = std::move(open)](std::string_view n) { return open.count(std::string(n)) > 0; };
    v.sinceScreenChange = rested;
    v.dailyBonusWaiting = bonus;
    return v;
}

TEST(MenuDriver, PressesTheButtonOfEachRestingState) {
    const struct {
        ePOPUP_STATE state;
        std::set<std::string> open;
        std::string expected;  // "" waits
    } cases[] = {
        {ePOPUP_STATE::None, {"Play"}, ""},
        {ePOPUP_STATE::FirstTimePopUp, {"Close"}, "Close"},
        {ePOPUP_STATE::DailyBonus, {"Claim", "Close"}, "Claim"},
        {ePOPUP_STATE::DailyBonus, {"Close"}, "Close"},
        {ePOPUP_STATE::Menu, {"Play"}, "Play"},
        {ePOPUP_STATE::LevelSelection, {"LevelButton_1", "LevelButton_2", "LevelButton_3", "Back"}, "LevelButton_3"},
        {ePOPUP_STATE::LevelSelection, {"Back"}, ""},  // the strip is not filled in yet
        {ePOPUP_STATE::GunSelection, {"Play", "Back"}, "Play"},
        {ePOPUP_STATE::GunDisabledInstruction, {"Close"}, "Close"},
        {ePOPUP_STATE::Shop, {"Back"}, "Back"},
        {ePOPUP_STATE::InGame, {"Pause"}, ""},
    };
    for (const auto& c : cases) {
        MenuDriver d;
        const MenuDriver::Step s = d.Decide(c.state, ViewWith(c.open), false);
        EXPECT_EQ(s.button, c.expected) << ToString(c.state);
        EXPECT_FALSE(s.finish) << ToString(c.state);
    }
}

TEST(MenuDriver, WaitsOnTheMainPageForItsPopUps) {
    MenuDriver d;
    EXPECT_EQ(d.Decide(ePOPUP_STATE::Menu, ViewWith({"Play"}, 0.5), false).button, "");
    EXPECT_EQ(
        d.Decide(ePOPUP_STATE::Menu, ViewWith({"Play"}, MenuDriver::kPopUpGrace), false).button,
        "Play");
}

TEST(MenuDriver, GoesBackOnceForAWaitingDailyBonus) {
    MenuDriver d;
    const auto strip = ViewWith({"LevelButton_1", "Back"}, 5.0, /*bonus=*/true);
    EXPECT_EQ(d.Decide(ePOPUP_STATE::LevelSelection, strip, false).button, "Back");
    // Not offered again on the main page: the driver does not go round in circles.
    EXPECT_EQ(d.Decide(ePOPUP_STATE::LevelSelection, strip, false).button, "LevelButton_1");
    EXPECT_EQ(d.picked(), 1);
}

TEST(MenuDriver, FinishesOnceTheNextMissionShowsOpen) {
    MenuDriver d;
    d.OnOutcome(1, true, 2);
    // Back on the strip after winning mission 1: done only when tile 2 is open.
    MenuDriver::Step s =
        d.Decide(ePOPUP_STATE::LevelSelection, ViewWith({"LevelButton_1"}, 0.5), true);
    EXPECT_FALSE(s.finish);
    EXPECT_EQ(s.button, "");
    s = d.Decide(ePOPUP_STATE::LevelSelection, ViewWith({"LevelButton_1", "LevelButton_2"}, 0.5),
                 true);
    EXPECT_TRUE(s.finish);
    EXPECT_TRUE(s.success);
    EXPECT_EQ(s.why, "mission 2 open");
}

// Stars shown on the tiles: mission n shows stars[n - 1], later ones none.
MenuDriver::View StripWith(int highest, std::vector<int> stars, double rested = 5.0) {
    std::set<std::string> open = {"Back"};
    for (int n = 1; n <= highest; ++n) open.insert(MenuDriver::TileButton(n));
    MenuDriver::View v = ViewWith(open, rested);
    v.stars = [stars = std::move(stars)](int n) {
        return n <= static_cast<int>(stars.size()) ? stars[n - 1] : 0;
    };
    return v;
}

TEST(MenuDriver, AtAThemesLockItReplaysTheMissionWithTheFewestStarsUntilNoneIsLeftToEarn) {
    // Missions 1 to 15 won, 27 stars: 16 stays locked; a player replays for the 28th.
    std::vector<int> stars(15, 2);
    stars[3] = 1;   // mission 4: the fewest
    stars[14] = 0;  // 15 won with none (possible in a fixture store), total 27
    MenuDriver d;
    for (int n = 1; n <= 15; ++n) d.OnOutcome(n, true, stars[n - 1]);
    MenuDriver::Step s = d.Decide(ePOPUP_STATE::LevelSelection, StripWith(15, stars), false);
    EXPECT_EQ(s.button, "LevelButton_15") << s.why;
    EXPECT_NE(s.why.find("replay for stars"), std::string::npos) << s.why;
    // It earned nothing there: the next fewest, the earliest first.
    d.OnOutcome(15, true, 0);
    s = d.Decide(ePOPUP_STATE::LevelSelection, StripWith(15, stars), false);
    EXPECT_EQ(s.button, "LevelButton_4") << s.why;
    // A mission that cannot be played is never picked for stars.
    MenuDriver::View strip = StripWith(15, stars);
    strip.playable = [](int n) { return n != 4; };
    d.OnOutcome(4, false, 1);  // a replay lost: no star earned either
    s = d.Decide(ePOPUP_STATE::LevelSelection, strip, false);
    EXPECT_EQ(s.button, "LevelButton_1") << s.why;
    // Each open mission tried once without a gain, the earliest first; then the bot says why
    // it stops.
    std::vector<std::string> picks;
    for (int guard = 0; guard < 20 && !s.finish; ++guard) {
        picks.push_back(s.button);
        d.OnOutcome(d.picked(), true, stars[d.picked() - 1]);
        s = d.Decide(ePOPUP_STATE::LevelSelection, strip, false);
    }
    std::vector<std::string> expected;
    for (int n = 1; n <= 14; ++n)
        if (n != 4) expected.push_back(MenuDriver::TileButton(n));
    EXPECT_EQ(picks, expected);
    EXPECT_TRUE(s.finish);
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.why,
              "mission 16 stays locked: 27 stars of the 28 that open it, and no open mission has a "
              "star left to earn");
}

TEST(MenuDriver, WithItsMissionsWonItSaysWhereTheStripStands) {
    const struct {
        int highest, lastWon;
        std::string why;
    } cases[] = {
        {15, 15,
         "mission 16 stays locked: 30 stars of the 28 that open it"},  // enough, but a lock opens
                                                                       // on a completion
        {35, 35, "mission 36 stays locked: 30 stars of the 75 that open it"},
        {55, 55, "all 55 missions done"},
        {16, 15, "mission 16 open"},
    };
    for (const auto& c : cases) {
        MenuDriver d;
        d.OnOutcome(c.lastWon, true, 3);
        std::vector<int> stars(10, 3);
        // Still filling in: nothing yet (unless the next tile is already open).
        const MenuDriver::Step early =
            d.Decide(ePOPUP_STATE::LevelSelection, StripWith(c.highest, stars, 0.5), true);
        if (c.highest == c.lastWon) {
            EXPECT_FALSE(early.finish) << c.why;
        }
        const MenuDriver::Step s =
            d.Decide(ePOPUP_STATE::LevelSelection, StripWith(c.highest, stars), true);
        EXPECT_TRUE(s.finish) << c.why;
        EXPECT_TRUE(s.success) << c.why;
        EXPECT_EQ(s.why, c.why);
    }
}

TEST(MenuDriver, StopsWithAVerdictAtAMissionThatCannotBePlayedYet) {
    MenuDriver d;
    MenuDriver::View strip = ViewWith({"LevelButton_1", "LevelButton_2"});
    strip.playable = [](int mission) { return mission != 2; };
    const MenuDriver::Step s = d.Decide(ePOPUP_STATE::LevelSelection, strip, false);
    EXPECT_TRUE(s.finish);
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.button, "") << "nothing is pressed: the game would only show its notice";
    EXPECT_EQ(s.why, "mission 2 cannot be played yet");
}

TEST(MenuDriver, TooFewLivesTriesTheRefillsThenGivesUp) {
    MenuDriver d;
    const auto lives = ViewWith({"FreeRefill", "Video", "Close"});
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, lives, false).button, "FreeRefill");
    const auto used = ViewWith({"Video", "Close"});
    for (int i = 0; i < MenuDriver::kLivesVideos; ++i)
        EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, used, false).button, "Video");
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, used, false).button, "Close");
    // Each visit of the pop-up tries its offers again; the pop-up coming back for ever means
    // the lives never come.
    MenuDriver::Step s;
    for (int visit = 2; visit <= MenuDriver::kLivesVisits + 1 && !s.finish; ++visit) {
        EXPECT_EQ(d.Decide(ePOPUP_STATE::GunSelection, used, false).button, "Play");
        s = d.Decide(ePOPUP_STATE::HealthPurchase, used, false);
    }
    EXPECT_TRUE(s.finish);
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.why, "no lives to start mission 0");
}

TEST(MenuDriver, LivesItCanSeeAreRefilledByVideoThenCoinsThenTheTimer) {
    MenuDriver d;
    MenuDriver::View v = ViewWith({"Video", "Buy1", "Close", "Play"});
    v.lives = 1;
    v.livesNeeded = 3;
    v.coins = 6000;
    for (int i = 0; i < MenuDriver::kLivesVideos; ++i)
        EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, v, false).button, "Video");
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, v, false).button, "Buy1")
        << "the coins buy one";
    v.coins = 500;
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, v, false).button, "Close")
        << "never into the shop";
    // On the gun page it waits for the timer, and says it waits, instead of pressing Play.
    v.now = 100.0;
    MenuDriver::Step s = d.Decide(ePOPUP_STATE::GunSelection, v, false);
    EXPECT_EQ(s.button, "");
    EXPECT_TRUE(s.waiting);
    v.now = 100.0 + MenuDriver::kVideoRetry / 2;
    EXPECT_TRUE(d.Decide(ePOPUP_STATE::GunSelection, v, false).waiting);
    // Now and then back to the pop-up, for the videos loaded since; then waiting again.
    v.now = 100.0 + MenuDriver::kVideoRetry;
    EXPECT_EQ(d.Decide(ePOPUP_STATE::GunSelection, v, false).button, "Play");
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, v, false).button, "Video");
    v.now += 1.0;
    EXPECT_TRUE(d.Decide(ePOPUP_STATE::GunSelection, v, false).waiting);
    v.lives = 3;
    EXPECT_EQ(d.Decide(ePOPUP_STATE::GunSelection, v, false).button, "Play");
    // Enough lives when the pop-up opens (the timer paid one meanwhile): straight back.
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, v, false).button, "Close");
    // A timer that never pays and no video: it gives up after the longest wait, with the
    // numbers, however often it went back to the pop-up.
    v.lives = 1;
    v.now = 1000.0;
    EXPECT_TRUE(d.Decide(ePOPUP_STATE::GunSelection, v, false).waiting);
    for (; v.now < 1000.0 + MenuDriver::kRefillWait; v.now += 1.0) {
        s = d.Decide(ePOPUP_STATE::GunSelection, v, false);
        ASSERT_FALSE(s.finish) << v.now;
        if (s.button == "Play") {
            d.Decide(ePOPUP_STATE::HealthPurchase, v, false);
            d.Decide(ePOPUP_STATE::GunSelection, v, false);  // the pop-up closed
        }
    }
    v.now = 1001.0 + MenuDriver::kRefillWait;
    s = d.Decide(ePOPUP_STATE::GunSelection, v, false);
    EXPECT_TRUE(s.finish);
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.why.rfind("no lives to start mission 0: 1 of 3", 0), 0u) << s.why;
}

TEST(MenuDriver, EachPlayOfAMissionMayVisitTheLivesPopUpAgain) {
    // Every retry of a long mission can find the lives short: the visits are counted per play,
    // not per mission, so three plays with a visit each never read as lives that never come.
    MenuDriver d;
    const auto lives = ViewWith({"Close"});
    for (int play = 0; play < MenuDriver::kLivesVisits + 2; ++play) {
        EXPECT_EQ(d.Decide(ePOPUP_STATE::GunSelection, lives, false).button, "Play");
        const MenuDriver::Step s = d.Decide(ePOPUP_STATE::HealthPurchase, lives, false);
        EXPECT_FALSE(s.finish) << "play " << play << ": " << s.why;
        d.OnOutcome(1, false, 0);
    }
}

}  // namespace
