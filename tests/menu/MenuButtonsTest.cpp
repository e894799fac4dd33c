// The controller's buttons: what each name does in each screen state, the dead taps of a
// transition, the videos and links, the social buttons and the reward operations.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "MenuTestSupport.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Transform.h"
#include "state/StaticVariables.h"

namespace menutest {
namespace {

using SV = StaticVariables;
using S = ePOPUP_STATE;

class MenuButtonsTest : public MenuTest {
protected:
    // The menu page has opened and the player rests in `state` with its screen on show.
    void RestIn(S state) {
        // The menu's own entry must finish first, because it writes the state at its end and could
        // otherwise disturb the one set below. ASSERT_EQ leaves only this helper, so the calling
        // test still goes on after a failure here.
        Build();
        Run(2.0f);
        ASSERT_EQ(State(), S::Menu);
        auto open = [](engine::GameObject* go) { go->SetActive(true); };
        // The level and gun pages take the place of the menu page; the others open on top of it.
        // The objects are simply activated, without playing their entry animation. States with no
        // screen here, such as InGame or Credits, only get their state value.
        switch (state) {
            case S::LevelSelection: s_.menuPage->SetActive(false); open(s_.levelPage); break;
            case S::GunSelection: s_.menuPage->SetActive(false); open(s_.gunPage); break;
            case S::Shop: open(s_.shopPage); break;
            case S::Settings: open(s_.settingsPage); break;
            case S::HealthPurchase: open(s_.livesPopUp); break;
            case S::DailyBonus: open(s_.daily); break;
            case S::FreeCash: open(s_.freeCash); break;
            case S::Missions: open(s_.missions); break;
            case S::FirstTimePopUp: open(s_.welcome); break;
            default: break;
        }
        // Written last, so it holds when the helper returns whatever activating the screen has
        // done to it.
        SV::mPopUpState = state;
    }
};

// Walks a table of state and button pairs, and for each one checks the state right after the press
// and again after 3 s.
TEST_F(MenuButtonsTest, EachStateAnswersOnlyItsOwnButtons) {
    using Obj = engine::GameObject* MenuScene::*;
    // The screens are pointers to members of MenuScene, not objects, because the scene is built
    // anew for each case. They are resolved against the current s_ when checked. A null entry
    // means that nothing is checked.
    struct Case {
        S state;
        const char* name;
        S atOnce;  // the state right after the press
        S after;   // once everything has settled
        Obj shown = nullptr;
        Obj hidden = nullptr;
    };
    // An answered page button shows None at once and its target later, as Menu with Play gives
    // None, then LevelSelection. An ignored one keeps its state in both columns. RestIn opens the
    // lives pop-up without a button press, so Close leads to Menu here; opened from the gun page
    // it leads back there.
    const Case cases[] = {
        {S::Menu, "Play", S::None, S::LevelSelection, &MenuScene::levelPage, &MenuScene::menuPage},
        {S::Menu, "Settings", S::None, S::Settings, &MenuScene::settingsPage},
        {S::Menu, "Shop", S::None, S::Shop, &MenuScene::shopPage},
        {S::Menu, "Health", S::None, S::HealthPurchase, &MenuScene::livesPopUp},
        {S::Menu, "Mission", S::None, S::Missions, &MenuScene::missions},
        {S::Menu, "Back", S::Menu, S::Menu},
        {S::Menu, "Close", S::Menu, S::Menu},
        {S::Menu, "GunSelect", S::Menu, S::Menu},
        {S::Shop, "Back", S::None, S::Menu, nullptr, &MenuScene::shopPage},
        {S::Shop, "Play", S::Shop, S::Shop, &MenuScene::shopPage},
        {S::Shop, "Health", S::Shop, S::Shop},
        {S::Settings, "Back", S::None, S::Menu, nullptr, &MenuScene::settingsPage},
        {S::Settings, "Shop", S::None, S::Shop, &MenuScene::shopPage},
        {S::Settings, "Play", S::Settings, S::Settings},
        {S::LevelSelection, "Back", S::None, S::Menu, &MenuScene::menuPage, &MenuScene::levelPage},
        {S::LevelSelection, "GunSelect", S::None, S::GunSelection, &MenuScene::gunPage, &MenuScene::levelPage},
        {S::LevelSelection, "Health", S::None, S::HealthPurchase, &MenuScene::livesPopUp},
        {S::LevelSelection, "Play", S::LevelSelection, S::LevelSelection},
        {S::GunSelection, "Back", S::None, S::LevelSelection, &MenuScene::levelPage, &MenuScene::gunPage},
        {S::GunSelection, "FreeCash", S::None, S::FreeCash, &MenuScene::freeCash},
        {S::GunSelection, "Mission", S::None, S::Missions, &MenuScene::missions},
        {S::GunSelection, "Settings", S::GunSelection, S::GunSelection},
        {S::HealthPurchase, "Close", S::None, S::Menu, nullptr, &MenuScene::livesPopUp},
        {S::HealthPurchase, "Play", S::HealthPurchase, S::HealthPurchase, &MenuScene::livesPopUp},
        {S::DailyBonus, "Close", S::None, S::Menu, nullptr, &MenuScene::daily},
        {S::FreeCash, "Close", S::None, S::GunSelection, nullptr, &MenuScene::freeCash},
        {S::FreeCash, "Back", S::FreeCash, S::FreeCash, &MenuScene::freeCash},
        {S::Missions, "Close", S::None, S::Menu, nullptr, &MenuScene::missions},
        {S::FirstTimePopUp, "Back", S::FirstTimePopUp, S::FirstTimePopUp, &MenuScene::welcome},
        {S::None, "Play", S::None, S::None},
        {S::None, "Close", S::None, S::None},
        {S::None, "Shop", S::None, S::None},
        {S::InGame, "Play", S::InGame, S::InGame},
        {S::Credits, "Back", S::Credits, S::Credits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.state)) + " / " + c.name);
        RestIn(c.state);
        s_.menu->OnButtonClick(c.name);
        EXPECT_EQ(State(), c.atOnce);
        // Longer than the transitions take, so a late write by a button that should be ignored
        // would show up too.
        Run(3.0f);
        EXPECT_EQ(State(), c.after);
        if (c.shown) {
            // Looks at the whole chain of parents, so a screen under a hidden parent does not
            // count as shown.
            EXPECT_TRUE((s_.*c.shown)->activeInHierarchy());
        }
        if (c.hidden) {
            EXPECT_FALSE((s_.*c.hidden)->activeInHierarchy());
        }
        EXPECT_TRUE(s_.ads->videoKeys.empty());
        engine::World::Get().Reset();
        // The pointers in s_ refer to the world just reset; a blank scene drops them before the
        // next case builds its own.
        s_ = MenuScene{};
    }
}

TEST_F(MenuButtonsTest, TapsDuringATransitionDoNothing) {
    RestIn(S::Menu);
    s_.menu->OnButtonClick("Play");
    ASSERT_EQ(State(), S::None);
    // Read after Play was accepted, so it is the value that the dead taps below must leave alone.
    // A tap that changed only this would send a later Back or Close to the wrong page.
    const std::int32_t prev = s_.menu->mPrevState;
    // Taps all eight names at eight moments, from 0 to 0.7 s after Play, and ends at 0.8 s with
    // the page still opening.
    for (int step = 0; step < 8; ++step) {
        for (const char* name : {"Play", "Shop", "Health", "Mission", "Settings", "Video", "Back", "MoreGames"})
            s_.menu->OnButtonClick(name);
        Run(0.1f);
    }
    EXPECT_EQ(State(), S::None) << "the page is still opening";
    EXPECT_EQ(s_.menu->mPrevState, prev);
    EXPECT_FALSE(s_.shopPage->activeSelf());
    EXPECT_FALSE(s_.livesPopUp->activeSelf());
    EXPECT_FALSE(s_.settingsPage->activeSelf());
    EXPECT_TRUE(s_.ads->videoKeys.empty());
    EXPECT_EQ(s_.ads->moreGames, 0);
    // Only the first Play started the level page's entry; a second run would restart the
    // animation.
    EXPECT_EQ(s_.levelProbe->entries, 1);
    Run(1.0f);
    EXPECT_EQ(State(), S::LevelSelection);
    EXPECT_EQ(s_.ads->interstitials, 1) << "half a second after Play";
}

TEST_F(MenuButtonsTest, VideosAskForTheirRewardKey) {
    struct Case {
        S state;
        const char* name;
        // Empty means that no video may be asked for. This is not the same as key 0, which is a
        // real reward key.
        std::optional<int> key;
    };
    const Case cases[] = {
        {S::Menu, "Video", 0},           {S::Shop, "Video", 0},
        {S::Settings, "Video", 0},       {S::LevelSelection, "Video", 0},
        {S::GunSelection, "Video", 0},   {S::FreeCash, "WatchVideo", 1},
        {S::Menu, "WatchVideo", {}},     {S::HealthPurchase, "Video", {}},
        {S::None, "Video", {}},          {S::FirstTimePopUp, "Video", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.state)) + " / " + c.name);
        RestIn(c.state);
        s_.menu->OnButtonClick(c.name);
        if (c.key) {
            EXPECT_EQ(s_.ads->videoKeys, std::vector<int>{*c.key});
            EXPECT_EQ(s_.ads->videoTypes, std::vector<std::string>{"videoad"});
            EXPECT_EQ(State(), c.state) << "a video leaves the screen as it is";
        } else {
            EXPECT_TRUE(s_.ads->videoKeys.empty());
        }
        engine::World::Get().Reset();
        s_ = MenuScene{};
    }
}

TEST_F(MenuButtonsTest, TheShopOfferIsTheThousandCoinVideoOnceTheShopIsOpen) {
    RestIn(S::Menu);
    s_.menu->OnButtonClick("Shop");
    // At 0.7 s the shop is already visible but its state is not set, so a tap can reach a button
    // that must still be dead.
    Run(0.7f);
    ASSERT_TRUE(s_.shopPage->activeSelf());
    EXPECT_EQ(s_.shop->_WatchVideoCost->text, "1000");
    s_.shop->OnButtonClick("WatchVideo");
    EXPECT_TRUE(s_.ads->videoKeys.empty()) << "still opening";
    Run(1.0f);
    ASSERT_EQ(State(), S::Shop);
    // The list must hold exactly one key: the early tap was dropped rather than kept for later,
    // and Buy asks for no video.
    s_.shop->OnButtonClick("WatchVideo");
    s_.shop->OnButtonClick("Buy");
    EXPECT_EQ(s_.ads->videoKeys, std::vector<int>{1});
}

TEST_F(MenuButtonsTest, LinksGoThroughTheAdManagerAndTheSafeBrowser) {
    RestIn(S::Menu);
    s_.menu->OnButtonClick("MoreGames");
    EXPECT_EQ(s_.ads->moreGames, 1);
    s_.menu->OnPromotedApp();
    // The cast to a reference throws if the platform is not using the recording browser, so the
    // test cannot go on and open a real one.
    auto& browser = dynamic_cast<engine::RecordingBrowser&>(engine::Platform::Browser());
    ASSERT_EQ(browser.opened().size(), 1u);
    EXPECT_EQ(browser.opened()[0], "https://play.google.com/store/apps/details?id=com.voskgames.hardcover.strike");
    // An id with characters of its own stays inside the query.
    s_.menu->_PromotedAppId = "a&b c";
    s_.menu->OnPromotedApp();
    // Left as it is, the & would end the id and begin another query parameter; it becomes %26 and
    // the space %20.
    EXPECT_EQ(browser.opened().back(), "https://play.google.com/store/apps/details?id=a%26b%20c");
}

TEST_F(MenuButtonsTest, SocialButtonsGoForGoodAndBothInstagramButtonsShareOneKey) {
    using Obj = engine::GameObject* MenuScene::*;
    struct Case {
        const char* name;
        const char* key;
        std::vector<Obj> gone;
    };
    // All five buttons are checked in each case, so hiding one too many fails as well as hiding
    // one too few.
    const std::vector<Obj> all = {&MenuScene::twitter, &MenuScene::fb, &MenuScene::youtube, &MenuScene::insta,
                                  &MenuScene::insta2};
    const Case cases[] = {{"Follow", "FreeCash_Follow", {&MenuScene::twitter}},
                          {"Like", "FreeCash_Like", {&MenuScene::fb}},
                          {"InstaLike", "FreeCash_Insta", {&MenuScene::insta, &MenuScene::insta2}},
                          {"Subscribe", "FreeCash_Subscribe", {&MenuScene::youtube}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved flags outlive the world reset. Without this, the buttons hidden by one case would
        // still be gone in the next.
        engine::Prefs::Store().DeleteAll();
        RestIn(S::FreeCash);
        s_.menu->OnButtonClick(c.name);
        EXPECT_EQ(engine::Prefs::GetInt(c.key), 1);
        EXPECT_EQ(State(), S::FreeCash);
        // Reads s_ at the time of the call, so the same check serves before and after Rebuild
        // replaces the scene.
        auto check = [&] {
            for (Obj o : all) {
                const bool gone = std::find(c.gone.begin(), c.gone.end(), o) != c.gone.end();
                EXPECT_EQ((s_.*o)->activeSelf(), !gone);
            }
        };
        check();
        // The next load of the menu hides it from its first frame.
        Rebuild();
        Run(0.05f);
        check();
        engine::World::Get().Reset();
        s_ = MenuScene{};
    }
}

TEST_F(MenuButtonsTest, FiveHundredPaysOnceAndTheThousandIsNotPaidTwice) {
    RestIn(S::Menu);
    SV::iTotalCoins(100);
    // The ad manager reaches the controller by name.
    EXPECT_TRUE(s_.menu->gameObject().SendMessage("GiveFiveHunderd"));
    EXPECT_EQ(SV::iTotalCoins(), 600);
    // The message must still be received even though it adds nothing: 100 + 500 stays 600.
    EXPECT_TRUE(s_.menu->gameObject().SendMessage("GiveThousand"));
    EXPECT_EQ(SV::iTotalCoins(), 600) << "reward key 1 is paid by the ad manager itself";
}

TEST_F(MenuButtonsTest, SoundTogglesInSettingsAndTheButtonShowsIt) {
    RestIn(S::Settings);
    ASSERT_EQ(s_.soundLabel->text, "Sound On");
    s_.menu->OnButtonClick("Sound");
    EXPECT_EQ(SV::iSoundStatus(), 0);
    EXPECT_EQ(s_.soundLabel->text, "Sound Off");
    EXPECT_EQ(s_.menu->_soundBtn->sprite, "ui/sound_off.png");
    s_.menu->OnButtonClick("Sound");
    EXPECT_EQ(s_.soundLabel->text, "Sound On");
    // Outside the settings state the press must do nothing. The last press switched sound on, so a
    // toggle here would show as 0.
    SV::mPopUpState = S::Menu;
    s_.menu->OnButtonClick("Sound");
    EXPECT_EQ(SV::iSoundStatus(), 1) << "only the settings page has the switch";
}

}  // namespace
}  // namespace menutest
