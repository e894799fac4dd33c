// The menu driver's decisions from a screen state and the buttons on screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "autoplay/MenuDriver.h"

namespace {

using autoplay::MenuDriver;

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
        const MenuDriver::Step s = d.Decide(c.state, ViewWith(c.open), false, 0);
        EXPECT_EQ(s.button, c.expected) << ToString(c.state);
        EXPECT_FALSE(s.finish) << ToString(c.state);
    }
}

TEST(MenuDriver, WaitsOnTheMainPageForItsPopUps) {
    MenuDriver d;
    EXPECT_EQ(d.Decide(ePOPUP_STATE::Menu, ViewWith({"Play"}, 0.5), false, 0).button, "");
    EXPECT_EQ(d.Decide(ePOPUP_STATE::Menu, ViewWith({"Play"}, MenuDriver::kPopUpGrace), false, 0).button, "Play");
}

TEST(MenuDriver, GoesBackOnceForAWaitingDailyBonus) {
    MenuDriver d;
    const auto strip = ViewWith({"LevelButton_1", "Back"}, 5.0, /*bonus=*/true);
    EXPECT_EQ(d.Decide(ePOPUP_STATE::LevelSelection, strip, false, 0).button, "Back");
    // Not offered again on the main page: the driver does not go round in circles.
    EXPECT_EQ(d.Decide(ePOPUP_STATE::LevelSelection, strip, false, 0).button, "LevelButton_1");
    EXPECT_EQ(d.picked(), 1);
}

TEST(MenuDriver, FinishesOnceTheNextMissionShowsOpen) {
    MenuDriver d;
    // Back on the strip after winning mission 1: done only when tile 2 is open.
    MenuDriver::Step s = d.Decide(ePOPUP_STATE::LevelSelection, ViewWith({"LevelButton_1"}), true, 1);
    EXPECT_FALSE(s.finish);
    EXPECT_EQ(s.button, "");
    s = d.Decide(ePOPUP_STATE::LevelSelection, ViewWith({"LevelButton_1", "LevelButton_2"}), true, 1);
    EXPECT_TRUE(s.finish);
    EXPECT_TRUE(s.success);
}

TEST(MenuDriver, StopsWithAVerdictAtAMissionThatCannotBePlayedYet) {
    MenuDriver d;
    MenuDriver::View strip = ViewWith({"LevelButton_1", "LevelButton_2"});
    strip.playable = [](int mission) { return mission != 2; };
    const MenuDriver::Step s = d.Decide(ePOPUP_STATE::LevelSelection, strip, false, 1);
    EXPECT_TRUE(s.finish);
    EXPECT_FALSE(s.success);
    EXPECT_EQ(s.button, "") << "nothing is pressed: the game would only show its notice";
    EXPECT_EQ(s.why, "mission 2 cannot be played yet");
}

TEST(MenuDriver, TooFewLivesTriesTheRefillsThenGivesUp) {
    MenuDriver d;
    const auto lives = ViewWith({"FreeRefill", "Video", "Close"});
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, lives, false, 0).button, "FreeRefill");
    const auto used = ViewWith({"Video", "Close"});
    for (int i = 0; i < MenuDriver::kLivesVideos; ++i)
        EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, used, false, 0).button, "Video");
    EXPECT_EQ(d.Decide(ePOPUP_STATE::HealthPurchase, used, false, 0).button, "Close");
    const MenuDriver::Step s = d.Decide(ePOPUP_STATE::HealthPurchase, used, false, 0);
    EXPECT_TRUE(s.finish);
    EXPECT_FALSE(s.success);
}

}  // namespace
