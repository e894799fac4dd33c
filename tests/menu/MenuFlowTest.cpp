// The menu's flow between pages: the first page by the hand-over flags, the welcome gift and
// the daily bonus offer, the shop over the lives pop-up, and the start of a mission.
#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "RefusingPrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Transform.h"
#include "engine/scene/ContentDir.h"
#include "engine/ui/CanvasGroup.h"
#include "menu/DailyBonusScript.h"
#include "state/StaticVariables.h"

namespace menutest {
namespace {

using SV = StaticVariables;
using S = ePOPUP_STATE;

// Fixture for tests that walk the menu by button names and then check the shared pop-up state.
// Time moves only through Run, in simulated frames, so the seconds below are game seconds and two
// presses with no Run between them land in the same frame.
class MenuFlowTest : public MenuTest {
protected:
    // Goes straight to the handler, past the button objects, so a press arrives even while its
    // page is hidden or in transition. The tests of dead second taps rely on this.
    void Press(const char* name) { s_.menu->OnButtonClick(name); }
    // From the menu to the gun page of `mission` the way a player goes.
    void ToGunSelection(int mission) {
        // The mission is chosen before any page opens, because the gun page writes its lives label
        // from it on opening. The helper returns void, as ASSERT needs, and a failed ASSERT leaves
        // this helper alone, not the calling test.
        SV::iSelectedLevel(mission);
        Press("Play");
        Run(1.5f);
        ASSERT_EQ(State(), S::LevelSelection);
        Press("GunSelect");
        Run(1.5f);
        ASSERT_EQ(State(), S::GunSelection);
    }
};

// Covers all four flag combinations. With both flags set the gun page wins, and with neither the
// menu page opens.
TEST_F(MenuFlowTest, TheFirstPageFollowsTheHandOverFlagsWhichAreThenCleared) {
    struct Case {
        bool gun, level;
        S rest;
        // A pointer to member rather than to an object: each Rebuild makes new pages, so the page
        // has to be looked up in s_ afterwards.
        engine::GameObject* MenuScene::*page;
    };
    for (const Case c : {Case{true, false, S::GunSelection, &MenuScene::gunPage},
                         Case{false, true, S::LevelSelection, &MenuScene::levelPage},
                         Case{true, true, S::GunSelection, &MenuScene::gunPage},
                         Case{false, false, S::Menu, &MenuScene::menuPage}}) {
        SCOPED_TRACE(std::to_string(c.gun) + std::to_string(c.level));
        SV::IsLoadGunSelection = c.gun;
        SV::IsLoadLevelSelection = c.level;
        // Rebuild leaves StaticVariables alone, so this stale state and the two flags reach the
        // new menu as they would after a mission.
        SV::mPopUpState = S::LevelComplete;  // what the mission left behind
        Rebuild();
        // Two frames of 0.01 s: enough for the menu to wake and consume the flags, too short for a
        // page to come to rest.
        Run(0.02f);
        EXPECT_EQ(State(), S::None) << "the menu opens as a transition";
        EXPECT_FALSE(SV::IsLoadGunSelection);
        EXPECT_FALSE(SV::IsLoadLevelSelection);
        Run(2.5f);
        EXPECT_EQ(State(), c.rest);
        EXPECT_TRUE((s_.*c.page)->activeSelf());
        // The count starts from zero in every case, since Rebuild also creates a new FakeAds.
        EXPECT_EQ(s_.ads->bannersHidden, 1);
    }
}

TEST_F(MenuFlowTest, TheWelcomeShowsUntilClosedOnceAndPaysOnce) {
    // Starting from zero makes the later total equal to the gift alone.
    SV::iTotalCoins(0);
    Build(/*returningPlayer=*/false);
    Run(1.5f);
    EXPECT_FALSE(s_.welcome->activeSelf()) << "1.5 s after the page's first quarter second";
    Run(1.5f);
    ASSERT_EQ(State(), S::FirstTimePopUp);
    EXPECT_TRUE(s_.welcome->activeSelf());

    // Another load of the menu without closing it: the welcome again, nothing paid.
    Rebuild(false);
    // The same 3.0 s as the first showing took. The preference store outlives Rebuild, so a mark
    // or coins written too early would show up here.
    Run(3.0f);
    ASSERT_EQ(State(), S::FirstTimePopUp);
    EXPECT_EQ(SV::iTotalCoins(), 0);

    Press("Close");
    // The second press comes before a frame has run, while the pop-up is still closing. A total of
    // 2000 would mean that the gift was paid again.
    Press("Close");
    EXPECT_EQ(SV::iTotalCoins(), 1000);
    EXPECT_EQ(engine::Prefs::GetInt("FIRST_TIME_DATA"), 1);
    Run(1.0f);
    EXPECT_EQ(State(), S::Menu);
    EXPECT_FALSE(s_.welcome->activeSelf());

    // Coming back to the menu page does not show it again.
    Press("Play");
    Run(1.5f);
    Press("Back");
    // Longer than the 3.0 s the welcome needed at first, so a late showing would be caught too.
    Run(4.0f);
    EXPECT_EQ(State(), S::Menu);
    EXPECT_FALSE(s_.welcome->activeSelf());
    EXPECT_EQ(SV::iTotalCoins(), 1000);
}

// The gift and its mark are one commit: when the coins cannot be stored, the mark is not kept
// either, so the welcome comes back and the gift is still owed.
TEST_F(MenuFlowTest, AWelcomeGiftThatCannotBeStoredIsStillOwed) {
    // The store refuses writes to the coins key alone. The mark has a different key, so its
    // absence below comes from the shared commit and not from a refusal of its own.
    auto store = std::make_unique<testsupport::RefusingPrefStore>(
        testsupport::RefusingPrefStore::Keys{std::string(SV::str_TotalCoinsData)});
    // Taken before the move. Moving the unique_ptr hands over ownership but leaves the object
    // where it is, so the reference stays valid while Prefs holds the store.
    testsupport::RefusingPrefStore& disk = *store;
    engine::Prefs::Install(std::move(store));
    Build(/*returningPlayer=*/false);
    Run(3.0f);
    ASSERT_EQ(State(), S::FirstTimePopUp);
    Press("Close");
    EXPECT_FALSE(engine::Prefs::HasKey("FIRST_TIME_DATA"));
    EXPECT_EQ(SV::iTotalCoins(), 0);

    // An empty set of keys lets the coins through again. The same store stays installed across
    // Rebuild, so the second visit starts from what the failed one left.
    disk.Refuse({});
    Rebuild(false);
    Run(3.0f);
    ASSERT_EQ(State(), S::FirstTimePopUp) << "the welcome again";
    Press("Close");
    EXPECT_EQ(SV::iTotalCoins(), 1000);
    EXPECT_EQ(engine::Prefs::GetInt("FIRST_TIME_DATA"), 1);
}

TEST_F(MenuFlowTest, AnUnclaimedDailyBonusIsOfferedOnEveryShowingOfTheMenuPage) {
    // Both values are set before Build, so they are in place when the menu page first opens. SetUp
    // had switched the offer off.
    DailyBonusScript::isDailyBonusAvaliable = true;
    engine::Prefs::SetInt("IsDailyBonusClaimed", 0);
    Build();
    // The delays add up to 1.55 s, so at 1.5 s the state is not set yet, and 0.2 s more brings the
    // clock to 1.7 s, past it.
    Run(1.5f);
    EXPECT_NE(State(), S::DailyBonus) << "0.25 + 0.5 + 0.1 s, then the pop-up's 0.7 s";
    Run(0.2f);
    ASSERT_EQ(State(), S::DailyBonus);
    EXPECT_TRUE(s_.daily->activeSelf());
    Run(2.0f);
    EXPECT_EQ(State(), S::DailyBonus) << "the menu page's own entry keeps the pop-up's state";
    Press("Close");
    Run(1.0f);
    ASSERT_EQ(State(), S::Menu);
    EXPECT_FALSE(s_.daily->activeSelf());

    Press("Play");
    Run(1.5f);
    Press("Back");
    Run(3.0f);
    EXPECT_EQ(State(), S::DailyBonus) << "offered again after Back";

    // Once claimed it is not offered any more.
    engine::Prefs::SetInt("IsDailyBonusClaimed", 1);
    // The test leaves isDailyBonusAvaliable true, so the claimed mark alone has to stop the next
    // offer.
    Press("Close");
    Run(1.0f);
    Press("Play");
    Run(1.5f);
    Press("Back");
    Run(3.0f);
    EXPECT_EQ(State(), S::Menu);
    EXPECT_FALSE(s_.daily->activeSelf());
}

TEST_F(MenuFlowTest, TheShopOpenedFromTheLivesPopUpReturnsToIt) {
    Build();
    Run(2.0f);
    ToGunSelection(3);
    Press("Health");
    Run(1.0f);
    ASSERT_EQ(State(), S::HealthPurchase);
    Press("Shop");
    // The state is None while pages change, and the next press waits until the shop has come to
    // rest.
    EXPECT_EQ(State(), S::None);
    Run(1.5f);
    ASSERT_EQ(State(), S::Shop);
    EXPECT_TRUE(s_.livesPopUp->activeSelf()) << "still open behind the shop";
    EXPECT_FALSE(s_.shopButton->activeSelf()) << "no shop button over the shop";
    Press("Back");
    Run(1.5f);
    EXPECT_EQ(State(), S::HealthPurchase);
    EXPECT_TRUE(s_.livesPopUp->activeSelf());
    EXPECT_FALSE(s_.shopPage->activeSelf());
    EXPECT_TRUE(s_.shopButton->activeSelf());
    Press("Close");
    Run(1.0f);
    EXPECT_EQ(State(), S::GunSelection) << "the lives pop-up goes back where it was opened";
    EXPECT_FALSE(s_.livesPopUp->activeSelf());
}

TEST_F(MenuFlowTest, TooFewLivesOpenTheLivesPopUpAndCloseReturnsToGunSelection) {
    Build();
    Run(2.0f);
    SV::iUnlockedLevel(12);
    // One life against a price of two, as mission 12 is also the newest unlocked one.
    SV::iHealth(1);
    ToGunSelection(12);
    EXPECT_EQ(s_.playHealth->text, "2");
    Press("Play");
    EXPECT_EQ(State(), S::None);
    Run(1.0f);
    EXPECT_EQ(State(), S::HealthPurchase);
    EXPECT_TRUE(s_.livesPopUp->activeSelf());
    EXPECT_EQ(SV::iHealth(), 1) << "nothing taken";
    EXPECT_FALSE(s_.reduceIndicator->activeSelf());
    Press("Close");
    Run(1.0f);
    EXPECT_EQ(State(), S::GunSelection);
    // A start that goes through reaches the loading scene within a second, so this wait would
    // expose a load that was merely delayed.
    Run(2.0f);
    EXPECT_NE(engine::World::Get().ActiveScene().name(), "LoadingScene");
}

TEST_F(MenuFlowTest, StartingAMissionTakesTheLivesOnceAndHandsOverToTheLoadingScene) {
    Build();
    Run(2.0f);
    SV::iUnlockedLevel(17);
    SV::iHealth(10);
    ToGunSelection(17);
    Press("Play");
    EXPECT_EQ(State(), S::None);
    EXPECT_EQ(SV::iHealth(), 8) << "mission 17, not yet played: 2 lives";
    // Both presses follow in the same frame as the start. Another charge would leave 6 lives, and
    // Back must not return to the level page.
    Press("Play");
    Press("Back");
    EXPECT_EQ(SV::iHealth(), 8) << "a second tap is dead";
    EXPECT_TRUE(s_.reduceIndicator->activeSelf());
    // Build puts the indicator at x 5, y 20. The start sets y to 0 and keeps x, so the float
    // begins at the same height each time.
    EXPECT_FLOAT_EQ(s_.reduceIndicator->transform().localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(s_.reduceIndicator->transform().localPosition().x, 5.0f);
    Run(0.5f);
    EXPECT_LT(s_.reduceIndicator->transform().localPosition().y, -30.0f) << "floats down";
    EXPECT_LT(s_.reduceIndicator->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.6f);
    EXPECT_EQ(SV::sSceneToBeLoaded, "ArabicCity");
    EXPECT_NEAR(s_.menu->alphaVal, 1.0f, 1e-4f) << "covered before the change";
    // Read before the scene changes, so that the check below counts the change alone. FakeAds
    // survives the load, which keeps s_.ads usable after the menu's own objects are gone.
    const int interstitials = s_.ads->interstitials;
    Run(0.5f);
    EXPECT_EQ(engine::World::Get().ActiveScene().name(), "LoadingScene");
    EXPECT_EQ(SV::sSceneToBeLoaded, "ArabicCity");
    EXPECT_EQ(s_.ads->interstitials, interstitials + 1);
    EXPECT_EQ(s_.ads->bannersShown, 1);
}

TEST_F(MenuFlowTest, AStartThatCannotLeaveGivesTheLivesBackAndTheButtonsBack) {
    Build();
    Run(2.0f);
    SV::iHealth(10);
    ToGunSelection(1);
    // Switched only once the gun page is up, so the menu itself is built from the normal fixtures
    // and just the coming load is refused.
    engine::SetContentDir(std::string(HC_MENU_FIXTURES) + "/no_loading");
    Press("Play");
    EXPECT_EQ(SV::iHealth(), 9);
    Run(1.5f);
    ASSERT_FALSE(errors_.empty()) << "the refused load is logged";
    // The error was expected. Anything left in these lists is reported as a failure by TearDown.
    errors_.clear();
    warnings_.clear();
    EXPECT_EQ(SV::iHealth(), 10);
    EXPECT_EQ(State(), S::GunSelection);
    EXPECT_NEAR(s_.menu->alphaVal, 0.0f, 1e-4f);
}

// The themes need 28 and 75 stars and the text shows the plain difference: 30 stars give 28 - 30 =
// -2 and 75 - 30 = 45.
TEST_F(MenuFlowTest, ThemeTextsCountTheMissingStarsWithoutClamping) {
    struct Case {
        int stars;
        const char* theme2;
        const char* theme3;
    };
    for (const Case c : {Case{0, "* Get 28 more Stars To Unlock Arab City Theme.",
                              "* Get 75 more Stars To Unlock Dock Area Theme."},
                         Case{30, "* Get -2 more Stars To Unlock Arab City Theme.",
                              "* Get 45 more Stars To Unlock Dock Area Theme."},
                         Case{80, "* Get -52 more Stars To Unlock Arab City Theme.",
                              "* Get -5 more Stars To Unlock Dock Area Theme."}}) {
        SCOPED_TRACE(c.stars);
        // Stored before Rebuild, so each case opens its menu with the new total.
        engine::Prefs::SetInt(SV::str_TotalStarsData, c.stars);
        Rebuild();
        Run(2.0f);
        Press("Play");
        Run(1.5f);
        EXPECT_EQ(s_.theme2->text, c.theme2);
        EXPECT_EQ(s_.theme3->text, c.theme3);
    }
}

TEST_F(MenuFlowTest, ThePlayButtonShowsWhatTheStartWillCost) {
    struct Case {
        int mission, unlocked;
        const char* label;
    };
    // The cases sit on both sides of each price step. Up to mission 10 the price is 1. At 11 and
    // 35 it is 1 for a mission below the newest unlocked one and 2 for the newest itself, and from
    // 36 those become 2 and 3.
    for (const Case c : {Case{1, 1, "1"}, Case{10, 10, "1"}, Case{10, 30, "1"}, Case{11, 12, "1"},
                         Case{11, 11, "2"}, Case{35, 36, "1"}, Case{35, 35, "2"}, Case{36, 37, "2"},
                         Case{36, 36, "3"}, Case{55, 55, "3"}}) {
        SCOPED_TRACE(std::to_string(c.mission) + " of " + std::to_string(c.unlocked));
        EXPECT_EQ(MenuHandler::PlayButtonLivesLabel(c.mission, c.unlocked), c.label);
        EXPECT_EQ(std::to_string(HealthPurchaseController::GetLevelCost(c.mission, c.unlocked)), c.label)
            << "the label is what the start takes";
    }
    // And the page writes it when it opens.
    Build();
    Run(2.0f);
    SV::iUnlockedLevel(36);
    ToGunSelection(36);
    EXPECT_EQ(s_.playHealth->text, "3");
}

}  // namespace
}  // namespace menutest
