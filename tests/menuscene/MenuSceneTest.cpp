// The menu scene as the game ships it: it loads without a problem, every page controller has
// the objects it works on, the mission strip holds the 55 tiles in order with the themes where
// the page expects them, every button reaches a handler, and a player can walk the main paths
// by pressing buttons (welcome gift, daily bonus, shop, a mission start).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/TypeRegistry.h"
#include "engine/runtime/WallClock.h"
#include "engine/runtime/World.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "menu/EscapeKey.h"
#include "menu/MenuHandler.h"
#include "meta/HealthPurchaseController.h"
#include "state/GraphicsSettings.h"
#include "state/MissionTable.h"
#include "menu/PopUpAnimation.h"
#include "selection/GunSelectionHandler.h"
#include "selection/LevelDetails.h"
#include "selection/LevelSelectionAnimationHandler.h"
#include "selection/LevelsButtonClick.h"
#include "state/StaticVariables.h"

namespace {

using SV = StaticVariables;
using engine::GameObject;

// Paths only need to be told apart from "not set" here.
struct AnyPath : engine::SaveContext {
    // A null object gives an empty string and two objects may share a name; neither matters, as
    // the saved value is only searched for JSON nulls.
    std::string PathOf(const GameObject* o) const override { return o ? o->name() : std::string(); }
};

// Searches nested values depth first, so one unset entry inside a list of references is found too:
// {"a": [1, null]} goes from object to array to null and returns true. An empty list or object
// returns false, which is why list lengths need checks of their own.
bool HasNull(const engine::Json& j) {
    if (j.is_null()) return true;
    if (j.is_array() || j.is_object())
        for (const auto& e : j)
            if (HasNull(e)) return true;
    return false;
}

// Runs the shipped menu scene against an in-memory preference store, a fixed clock and a captured
// log. The usual order in a test is to set up the player's state, call LoadMenu, wait for a screen
// state, and then press buttons by name. Any error logged along the way fails the test in
// TearDown, even if every check in its body passed.
class MenuSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::SceneManager::Reset();
        engine::Time::Reset();
        // When the variable is unset or empty, the content folder stays as it was.
        if (const char* dir = std::getenv("HC_TEST_CONTENT"); dir && *dir) engine::SetContentDir(dir);
        engine::Prefs::Install(engine::MakeMemoryPrefStore());
        SV::ResetToDefaults();
        // Noon, so no test crosses midnight while it runs.
        engine::WallClock::SetFixed(std::chrono::sys_days{std::chrono::year{2026} / 6 / 15} + std::chrono::hours(12));
        // The capture holds a pointer to this fixture, so TearDown has to take it off before the
        // fixture is destroyed. Lower log levels are dropped.
        engine::Log::SetCapture([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors_.emplace_back(text);
        });
    }
    void TearDown() override {
        // Reported first, while the list is complete for the test body; whatever the clean-up
        // below logs is not counted against the test.
        for (const std::string& e : errors_) ADD_FAILURE() << "error logged: " << e;
        engine::Log::SetCapture(nullptr);
        ui_.reset();
        engine::SceneManager::Reset();
        engine::World::Get().Reset();
        engine::Templates::Clear();
        engine::ResetContentDir();
        engine::WallClock::UseSystemClock();
        SV::ResetToDefaults();
    }

    // May be called again within a test to act as the next visit: the preferences and static state
    // stay, only the scene is loaded anew. The UI system is made on the first call, at 1280x720,
    // and kept afterwards, so a viewport set by a test survives later loads. A failed ASSERT in
    // here returns to the test without stopping it.
    void LoadMenu() {
        const engine::LoadResult loaded = engine::SceneManager::LoadScene("MenuScene");
        ASSERT_TRUE(loaded.ok()) << loaded.FullText();
        if (!ui_) {
            ui_ = std::make_unique<engine::ui::UiSystem>();
            ui_->SetViewport({1280, 720});
        }
    }
    // A player who has taken the welcome gift and today's bonus: the menu opens with no pop-up.
    static void SkipGreetings() {
        // Must run before LoadMenu, since the greeting is chosen as the menu opens. The day in the
        // last key has to match the day SetUp fixes the clock to; if the two drift apart, the
        // daily bonus is due again and tests waiting for the plain menu time out.
        engine::Prefs::SetInt("FIRST_TIME_DATA", 1);
        engine::Prefs::SetInt("IsDailyBonusClaimed", 1);
        engine::Prefs::SetInt("CheckDailyBonusDays", 1);
        engine::Prefs::SetString("CheckDailyBonus", "2026-06-15 00:00:00 +00:00");
    }
    static void Seconds(float s) {
        // Adding 0.5 before the cut rounds to the nearest frame, so a product landing just under a
        // whole number does not lose one: 1.5 s gives 90.5, which is cut to 90 frames.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine::World::Get().RunFrame(1.0f / 60.0f);
    }
    // Runs frames until the screen state is `want` (at most `limit` seconds).
    static bool WaitFor(ePOPUP_STATE want, float limit = 6.0f) {
        // The state is tested before each frame, so a state that already holds returns at once
        // with no frame run. The default limit of 6 s allows 360 frames, and the check after the
        // loop covers the result of the last one.
        for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
            if (SV::mPopUpState == want) return true;
            engine::World::Get().RunFrame(1.0f / 60.0f);
        }
        return SV::mPopUpState == want;
    }
    // Fails if no button of that name can be pressed or the state does not arrive in time. It
    // returns as soon as the state matches, which can be before a page has finished sliding, so
    // tests that look at objects run extra frames afterwards. If the state is the same before and
    // after the press, it does not wait at all.
    static void Press(const char* name, ePOPUP_STATE then) {
        ASSERT_TRUE(engine::ui::PressButton(name)) << name << " in " << ToString(SV::mPopUpState);
        ASSERT_TRUE(WaitFor(then)) << "after " << name << " the state is " << ToString(SV::mPopUpState)
                                   << ", not " << ToString(then);
    }
    static std::vector<GameObject*> Objects() { return engine::World::Get().ActiveScene().AllObjects(); }
    template <class T>
    static std::vector<T*> All() {
        // Collects in the order the scene lists its objects. Callers take the first with at(0),
        // which throws instead of reading past the end if the scene has none.
        std::vector<T*> out;
        for (GameObject* go : Objects())
            for (T* c : go->GetComponents<T>()) out.push_back(c);
        return out;
    }
    // Tests also use this on objects that are switched off, such as the shop page after Back, so
    // the lookup must not be limited to active ones.
    static GameObject* Find(std::string_view name) { return engine::World::Get().ActiveScene().FindAny(name); }

    std::vector<std::string> errors_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
};

TEST_F(MenuSceneTest, LoadsCleanlyAndRunsWithEveryComponentTypeKnown) {
    // Validation comes before the load so that a broken scene file is reported with its full text
    // before any of its components run.
    const engine::LoadResult checked = engine::SceneLoader::Validate("MenuScene");
    ASSERT_TRUE(checked.ok()) << checked.FullText();
    SkipGreetings();
    LoadMenu();
    Seconds(3.0f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Menu) << "the menu page finished its entry";
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MenuScene");
}

// Every scene reference of the menu's controllers, pages, pop-ups, rows and tiles points at an
// object: an unset one would make its step silently skip.
TEST_F(MenuSceneTest, EveryReferenceOfTheMenusComponentsIsSet) {
    LoadMenu();
    // Only these types are held to the rule that every reference is set. A component type missing
    // from this list is skipped without a word, so a new menu component has to be added here to be
    // covered.
    const std::set<std::string> checked = {
        "MenuHandler", "HealthPurchaseController", "GunSelectionHandler", "LevelSelectionAnimationHandler",
        "LevelDetails", "MenuPageAnimationHandler", "PopUpAnimation", "ShopHandler", "SettingsPageHandler",
        "DailyBonusUIHandler", "AchievementUIHandler", "MissionDetails", "TopBarScript", "UpdateCoinCount",
        "BlinkEffect", "StoreImageFade"};
    std::map<std::string, int> count;
    AnyPath paths;
    for (GameObject* go : Objects())
        for (const auto& c : go->components()) {
            const engine::TypeInfo& type = c->type();
            if (!checked.count(type.name)) continue;
            ++count[type.name];
            for (const engine::FieldInfo& f : type.fields) {
                // Matches part of the type name, so any field type whose name contains one of
                // these words is examined, while numbers, strings and the like are passed over.
                if (f.typeName.find("object") == std::string::npos && f.typeName.find("component") == std::string::npos)
                    continue;
                // The field is written out the way a scene save would do it, and a null anywhere
                // in the result means an unset reference, including one inside a list.
                EXPECT_FALSE(HasNull(f.save(*c, paths))) << type.name << " on '" << go->name() << "': " << f.name;
            }
        }
    // Without these counts the loop above would pass on a scene that lacks a controller
    // altogether, as there would be nothing to examine. A type that was never met reads as 0 here.
    EXPECT_EQ(count["MenuHandler"], 1);
    EXPECT_EQ(count["HealthPurchaseController"], 1);
    EXPECT_EQ(count["GunSelectionHandler"], 1);
    EXPECT_EQ(count["LevelSelectionAnimationHandler"], 1);
    EXPECT_EQ(count["LevelDetails"], 55);
    EXPECT_EQ(count["MissionDetails"], 25);
    // Welcome, daily bonus, achievements, lives, free coins, the gun-kind note and the credits.
    EXPECT_EQ(count["PopUpAnimation"], 7);

    MenuHandler* menu = All<MenuHandler>().at(0);
    for (GameObject* popUp : {menu->obj_FirstTimePopUp.Get(), menu->obj_DailyBonusPopUp.Get(), menu->obj_MissionsPopUp.Get(),
                              menu->obj_HealthPurchasePopUp.Get(), menu->obj_FreeCash.Get()}) {
        // An ASSERT, because the next line dereferences the pop-up.
        ASSERT_NE(popUp, nullptr);
        EXPECT_NE(popUp->GetComponent<PopUpAnimation>(), nullptr) << popUp->name();
    }
    // The gun page shows its models: one per record, and a record per gun of every kind.
    GunSelectionHandler* guns = All<GunSelectionHandler>().at(0);
    // The three kinds add up to ten guns, and details, models and buttons must agree in length:
    // entry 0 of the details describes entry 0 of the models, and the mission start test relies on
    // that pairing.
    EXPECT_EQ(guns->AssaultGunDetails.size(), 5u);
    EXPECT_EQ(guns->SniperGunDetails.size(), 3u);
    EXPECT_EQ(guns->RPGGunDetails.size(), 2u);
    EXPECT_EQ(guns->AssaultGuns.size(), 5u);
    EXPECT_EQ(guns->SniperGuns.size(), 3u);
    EXPECT_EQ(guns->RPGGuns.size(), 2u);
    EXPECT_EQ(guns->AssaultGunButtons.size(), 5u);
    EXPECT_EQ(guns->SniperGunButtons.size(), 3u);
    EXPECT_EQ(guns->RPGGunButtons.size(), 2u);
    for (const auto& d : guns->AssaultGunDetails) EXPECT_FALSE(d.str_GunName.empty());
}

// The strip's tiles in mission order, and the themes laid out where the page names them: a
// strip scrolled to the first mission of a theme shows that theme's name.
TEST_F(MenuSceneTest, TheStripHoldsFiftyFiveTilesInOrderAndTheThemesWhereThePageNamesThem) {
    LoadMenu();
    LevelSelectionAnimationHandler* page = All<LevelSelectionAnimationHandler>().at(0);
    ASSERT_EQ(page->_LevelsDetails.size(), 55u);
    // Lower than any tile's position, so the first tile passes the left-to-right check.
    float lastX = -1e9f;
    for (int n = 1; n <= 55; ++n) {
        SCOPED_TRACE(n);
        // Missions count from 1 and the list from 0, so mission 55 sits at index 54.
        LevelDetails* tile = page->_LevelsDetails[static_cast<size_t>(n - 1)].Get();
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->gameObject().name(), "Level" + std::to_string(n));
        EXPECT_EQ(LevelDetails::LevelNumberFromName(tile->gameObject().name()), n);
        // The button is reached through the tile's image reference and must be a direct child of
        // the same tile. This catches a reference that is set but points into a neighbouring tile.
        GameObject* button = tile->_ButtonImg.Get() ? &tile->_ButtonImg->gameObject() : nullptr;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->name(), "LevelButton_" + std::to_string(n));
        EXPECT_EQ(button->transform().parent(), &tile->gameObject().transform());
        ASSERT_NE(button->GetComponent<engine::ui::Button>(), nullptr);
        EXPECT_TRUE(button->GetComponent<engine::ui::Button>()->onClick.empty()) << "the tile's click is its listener";
        EXPECT_NE(button->GetComponent<LevelsButtonClick>(), nullptr);
        // Checked before GetChild(4), which needs at least five children. The position counts
        // here, so adding or moving a child ahead of the icon breaks the tile.
        ASSERT_GE(tile->_UnlockedObj->transform().childCount(), 5);
        EXPECT_NE(tile->_UnlockedObj->transform().GetChild(4)->gameObject().GetComponent<engine::ui::Image>(), nullptr)
            << "child 4 of the open decoration is the kind icon";
        const float x = tile->gameObject().transform().localPosition().x;
        EXPECT_GT(x, lastX) << "tiles run left to right in mission order";
        lastX = x;
        EXPECT_TRUE(tile->gameObject().transform().parent() == &page->_LevelsBG->transform());
    }
    // Scroll positions are worked out relative to the first tile, so the strip can move as a whole
    // without changing which theme is named.
    const float x0 = page->_LevelsDetails[0]->gameObject().transform().localPosition().x;
    auto themeAt = [&](int n) {
        const float xn = page->_LevelsDetails[static_cast<size_t>(n - 1)]->gameObject().transform().localPosition().x;
        return std::string(LevelSelectionAnimationHandler::ThemeNameAt(LevelSelectionAnimationHandler::ScrollXFor(xn, x0)));
    };
    // Missions 15 and 16, and 35 and 36, lie on either side of a change of theme, so tile spacing
    // that no longer fits the page's theme limits shows up as a wrong name at one of these pairs.
    // Mission 55 covers the far end.
    const struct {
        int mission;
        const char* theme;
    } cases[] = {{4, "Slum City"}, {15, "Slum City"}, {16, "Arabic City"}, {35, "Arabic City"}, {36, "Dock Area"}, {55, "Dock Area"}};
    for (const auto& c : cases) EXPECT_EQ(themeAt(c.mission), c.theme) << "scrolled to mission " << c.mission;
}

// Each button calls something that exists; the menu's and the gun page's buttons carry names
// their handler answers to (a misspelt name would be a dead button).
TEST_F(MenuSceneTest, EveryButtonReachesAHandlerByAName) {
    LoadMenu();
    // These sets must follow the names the two handlers react to. Renaming a button in the scene
    // or a case in a handler means changing them as well.
    const std::set<std::string> menuNames = {"Play", "Shop", "Health", "Mission", "Video", "MoreGames", "Settings", "Back",
                                             "Sound", "FreeCash", "Close", "Follow", "Like", "InstaLike", "Subscribe",
                                             "WatchVideo"};
    const std::set<std::string> gunNames = {"Gun1", "Gun2", "Gun3", "Gun4", "Gun5", "SGun1", "SGun2", "SGun3", "RGun1",
                                            "RGun2", "Clip", "Accuracy", "Damage", "ReloadTime", "Buy", "WatchVideo",
                                            "DisabledGun", "Close"};
    std::set<std::string> menuSeen;
    int buttons = 0;
    for (engine::ui::Button* b : All<engine::ui::Button>()) {
        const std::string& name = b->gameObject().name();
        // Mission tiles are left out because their onClick list is empty on purpose; the strip
        // test checks them.
        if (b->gameObject().GetComponent<LevelsButtonClick>()) continue;
        ++buttons;
        ASSERT_FALSE(b->onClick.empty()) << "button '" << name << "' calls nothing";
        for (const engine::ui::ButtonCall& call : b->onClick) {
            GameObject* target = call.target.Get();
            ASSERT_NE(target, nullptr) << name;
            const engine::OpInfo* op = nullptr;
            // The method may belong to any component on the target, so all of them are asked for
            // an operation of that name.
            for (const auto& c : target->components())
                if (const engine::OpInfo* found = c->type().FindOp(call.method)) op = found;
            ASSERT_NE(op, nullptr) << "'" << name << "' calls " << call.method << " on '" << target->name() << "'";
            if (op->arg == engine::ArgKind::Int) {
                // stoi throws when the text does not start with a number or the number does not
                // fit an int, so an empty or misspelt argument is caught here and not on the first
                // press.
                EXPECT_NO_THROW((void)std::stoi(call.argument)) << name;
            }
            // The name compared is that of the button's own object, not the argument stored in the
            // call. Names used by this handler are noted for the reverse check after the loop.
            if (target->GetComponent<MenuHandler>() && call.method == "OnButtonClick") {
                EXPECT_TRUE(menuNames.count(name)) << "the menu has no button '" << name << "'";
                menuSeen.insert(name);
            }
            // Play and Back are not in this set, so the buttons of those names on the gun page
            // have to call the menu's handler and not this one.
            if (target->GetComponent<GunSelectionHandler>() && call.method == "OnButtonClick") {
                EXPECT_TRUE(gunNames.count(name)) << "the gun page has no button '" << name << "'";
            }
        }
    }
    // Counts the buttons other than mission tiles, so the loop cannot pass by having found hardly
    // any.
    EXPECT_GT(buttons, 60);
    // The opposite direction: each name the menu handler is expected to answer must belong to at
    // least one button in the scene. The gun page's names have no such check.
    for (const char* must : {"Play", "Shop", "Health", "Mission", "Video", "Settings", "Back", "Sound", "FreeCash", "Close",
                             "Follow", "Like", "InstaLike", "Subscribe", "WatchVideo", "MoreGames"})
        EXPECT_TRUE(menuSeen.count(must)) << "no menu button '" << must << "'";
}

TEST_F(MenuSceneTest, TheWelcomeGiftIsPaidOnceAndNotOfferedAgain) {
    LoadMenu();
    // The preference store is empty at this point, as SkipGreetings was not called, which makes
    // this a first visit.
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::FirstTimePopUp));
    const int before = SV::iTotalCoins();
    Press("Close", ePOPUP_STATE::Menu);
    EXPECT_EQ(SV::iTotalCoins(), before + 1000);
    EXPECT_TRUE(engine::Prefs::HasKey("FIRST_TIME_DATA"));
    // A second tap while the pop-up still slides away pays nothing more.
    engine::ui::PressButton("Close");
    // Gives the pop-up time to finish sliding away before its active flag is read. The result of
    // the second press is ignored, since it does not matter whether the button could still be
    // found, only that no coins are added.
    Seconds(1.0f);
    EXPECT_FALSE(Find("FirstTimePopUp")->activeSelf());
    EXPECT_EQ(SV::iTotalCoins(), before + 1000);

    // The next visit greets with the daily bonus instead.
    LoadMenu();
    // The first visit's key is still in the store, so the welcome is skipped, and nothing has been
    // written about a bonus, so one is due.
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::DailyBonus));
    EXPECT_EQ(SV::iTotalCoins(), before + 1000);
}

TEST_F(MenuSceneTest, TheDailyBonusHighlightsTodayAndPaysTheClaimOnce) {
    // Only the welcome gift is marked as taken. With no record of earlier claims, the bonus starts
    // at its first day.
    engine::Prefs::SetInt("FIRST_TIME_DATA", 1);
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::DailyBonus));
    GameObject* day1 = Find("Day1");
    ASSERT_NE(day1, nullptr);
    EXPECT_TRUE(day1->transform().Find("Highlight/Today")->gameObject().activeSelf()) << "day 1 is today";
    EXPECT_FALSE(Find("Day2")->transform().Find("Highlight/Today")->gameObject().activeSelf());
    // Read after the pop-up is up and compared as a difference, so the test does not depend on how
    // many coins a new player starts with.
    const int before = SV::iTotalCoins();
    Press("Claim", ePOPUP_STATE::Menu);
    EXPECT_EQ(SV::iTotalCoins(), before + 1500);
    EXPECT_EQ(engine::Prefs::GetInt("IsDailyBonusClaimed"), 1);
    // Pressed while the pop-up is still closing, which is when a double tap would land. The result
    // is ignored; the coins tell whether it paid.
    engine::ui::PressButton("Claim");
    Seconds(1.0f);
    EXPECT_FALSE(Find("DailyBonusPopUp")->activeSelf());
    EXPECT_EQ(SV::iTotalCoins(), before + 1500) << "a second tap pays nothing";
}

TEST_F(MenuSceneTest, TheShopOpensFromTheTopBarAndBackReturnsToTheMenu) {
    SkipGreetings();
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Shop", ePOPUP_STATE::Shop);
    EXPECT_TRUE(Find("ShopPage")->activeSelf());
    Press("Back", ePOPUP_STATE::Menu);
    // The state is Menu again before the shop page has finished leaving, so its active flag is
    // only read after another second.
    Seconds(1.0f);
    EXPECT_FALSE(Find("ShopPage")->activeSelf());
}

// Escape on a phone's back key or a desktop: back from a page, and on the main menu a question
// before the game closes; "keep playing" (or Escape again) gives the menu back.
TEST_F(MenuSceneTest, EscapeGoesBackFromAPageAndAsksBeforeLeavingTheGame) {
    SkipGreetings();
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Shop", ePOPUP_STATE::Shop);
    // The return value names the action chosen for the current state, so the test can tell going
    // back from asking to quit without looking at the scene.
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::Back);
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Seconds(1.0f);

    // The quit request is a global flag. It is cleared first so that a request left from before
    // cannot be taken for one made here.
    engine::Application::ResetQuit();
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::AskQuit);
    EXPECT_TRUE(Find("QuitConfirm")->transform().Find("Box")->gameObject().activeSelf());
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::None) << "the menu's buttons wait for the answer";
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // Pressed without checking the result: the button may still be found behind the question, but
    // with the state at None its handler must not open the level page.
    engine::ui::PressButton("Play");
    Seconds(1.0f);
    EXPECT_FALSE(Find("LevelSelectionPage")->activeSelf()) << "nothing behind the question acts";
    // Escape with the question open counts as declining. The state is read straight after, with no
    // frame run, so it has to be restored within the call.
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::KeepPlaying);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Menu);

    // The question is opened again to try its two buttons: No returns to the menu without a quit
    // request, and only Yes raises it.
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::AskQuit);
    ASSERT_TRUE(engine::ui::PressButton("QuitNo"));
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Menu);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    EXPECT_EQ(escape_key::Handle(), escape_key::Action::AskQuit);
    ASSERT_TRUE(engine::ui::PressButton("QuitYes"));
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Lowered again so that the request does not carry over into whatever runs next in this
    // process.
    engine::Application::ResetQuit();
}

// Every shape of screen from portrait phones to 21:9: the key controls of the main menu, the
// mission strip and the gun page lie whole on the screen and apart from each other.
TEST_F(MenuSceneTest, EveryScreenShapeShowsTheKeyControlsWholeAndApart) {
    using engine::ui::Rect;
    // On-screen rectangle (canvas units) of the object at `path` below the menu's canvas, or
    // the topmost active button of that name.
    auto rectOf = [](std::string_view name) -> std::optional<Rect> {
        // The path is tried first because names such as Back and Video exist on more than one
        // page. LevelButton_1 lies deeper in the strip and is not found by that path, so it falls
        // through to the button search.
        GameObject* go = engine::World::Get().ActiveScene().FindPath(std::string("Canvas/") + std::string(name));
        if (!go)
            if (engine::ui::Button* b = engine::ui::FindButton(name)) go = &b->gameObject();
        // An object that exists but is hidden counts as not shown, and the caller reports it by
        // name and screen size.
        if (!go || !go->activeInHierarchy()) return std::nullopt;
        const auto* rt = go->GetComponent<engine::ui::RectTransform>();
        if (!rt) return std::nullopt;
        return rt->canvasRect();
    };
    auto check = [&](glm::ivec2 size, const std::vector<std::string>& names) {
        const engine::ui::Canvas* canvas = engine::ui::Canvas::Of(*Find("MenuPage"));
        ASSERT_NE(canvas, nullptr);
        // Limits are taken from the canvas and not from the pixel size, because the rectangles are
        // in canvas units. The size argument only serves the messages.
        const engine::Vec2 screen = canvas->size();
        std::vector<std::pair<std::string, Rect>> rects;
        for (const std::string& n : names) {
            const std::optional<Rect> r = rectOf(n);
            ASSERT_TRUE(r) << n << " is not shown at " << size.x << "x" << size.y;
            // Half a unit of tolerance on every side absorbs rounding in the layout.
            EXPECT_GE(r->min.x, -0.5f) << n << " at " << size.x << "x" << size.y;
            EXPECT_GE(r->min.y, -0.5f) << n << " at " << size.x << "x" << size.y;
            EXPECT_LE(r->max.x, screen.x + 0.5f) << n << " at " << size.x << "x" << size.y;
            EXPECT_LE(r->max.y, screen.y + 0.5f) << n << " at " << size.x << "x" << size.y;
            for (const auto& [other, o] : rects) {
                // Compares each control with those before it, so every pair is tested once; the
                // nine on the main menu make 36 pairs. An overlap needs more than half a unit in
                // both directions, so two controls that merely share an edge, with a common width
                // of 0, count as apart.
                const Rect both = Rect::Intersect(*r, o);
                EXPECT_FALSE(both.width() > 0.5f && both.height() > 0.5f)
                    << n << " overlaps " << other << " at " << size.x << "x" << size.y;
            }
            rects.emplace_back(n, *r);
        }
    };
    SkipGreetings();
    const glm::ivec2 sizes[] = {{1280, 720}, {720, 1280}, {1080, 2400}, {800, 600}, {1024, 768}, {2520, 1080}};
    for (const glm::ivec2 size : sizes) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        // Each round ends on the gun page, so the scene is loaded afresh for the next size. The
        // viewport is set after the load because the first LoadMenu is what creates the UI system.
        LoadMenu();
        ui_->SetViewport(size);
        ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
        // Lets the entry animations come to rest; a control still sliding in could be outside the
        // screen and fail without cause.
        Seconds(1.0f);
        check(size, {"MenuPage/Play", "MenuPage/BottomBar/SettingsSlot", "MenuPage/BottomBar/MissionSlot",
                     "MenuPage/BottomBar/MoreGamesSlot", "MenuPage/BottomBar/Video", "TopBar/Stars", "TopBar/Mission",
                     "TopBar/Health", "TopBar/Shop"});
        Press("Play", ePOPUP_STATE::LevelSelection);
        Seconds(1.0f);
        check(size, {"LevelButton_1", "LevelSelectionPage/BottomBar/Back", "LevelSelectionPage/BottomBar/Video",
                     "TopBar/Health", "TopBar/Shop"});
        Press("LevelButton_1", ePOPUP_STATE::GunSelection);
        Seconds(1.0f);
        check(size, {"GunSelectionPage/Stats", "GunSelectionPage/Upgrades", "GunSelectionPage/GunList",
                     "GunSelectionPage/BottomBar/Play", "GunSelectionPage/BottomBar/Back",
                     "GunSelectionPage/BottomBar/FreeCash", "TopBar/Health", "TopBar/Shop"});
    }
}

// The lives pop-up draws a coin offer the player cannot pay for as such: greyed, its price in
// red; it still leads to the coin shop. Offers the coins reach look as usual.
TEST_F(MenuSceneTest, TheLivesPopUpShowsWhichOffersTheCoinsDoNotReach) {
    SkipGreetings();
    // The setters report whether the value was accepted. The colours checked below depend on these
    // exact amounts, so a refused one stops the test here.
    ASSERT_TRUE(SV::iHealth(5));
    ASSERT_TRUE(SV::iTotalCoins(6000));
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Health", ePOPUP_STATE::HealthPurchase);
    // Looks the text up at each call, so it reads the colour as it is at that moment and can be
    // used again after the pop-up is reopened.
    auto price = [](const char* offer) {
        return Find("HealthPurchasePopUp")->transform().Find(std::string("Panel/Offers/") + offer + "/Price")
            ->gameObject().GetComponent<engine::ui::Text>()->color;
    };
    auto face = [](const char* offer) {
        return Find("HealthPurchasePopUp")->transform().Find(std::string("Panel/Offers/") + offer)
            ->gameObject().GetComponent<engine::ui::Image>()->color;
    };
    EXPECT_EQ(price("Buy1"), HealthPurchaseController::kPriceInk) << "5,500 of 6,000 coins";
    EXPECT_EQ(price("Buy5"), HealthPurchaseController::kUnaffordableInk) << "25,000 of 6,000";
    // Checks the two ends of the tint: an offer out of reach is clearly darkened, while one within
    // reach keeps its full red value of 1.
    EXPECT_LT(face("Buy5").r, 0.6f);
    EXPECT_FLOAT_EQ(face("Buy1").r, 1.0f);
    Press("Close", ePOPUP_STATE::Menu);

    // Changed while the pop-up is closed and without reloading the scene, so the colours must be
    // worked out again on every opening. Buy1 goes from within reach to out of reach.
    ASSERT_TRUE(SV::iTotalCoins(2500));
    Press("Health", ePOPUP_STATE::HealthPurchase);
    EXPECT_EQ(price("Buy1"), HealthPurchaseController::kUnaffordableInk) << "5,500 of 2,500 coins";
    // Still a way to the coins it needs.
    Press("Buy1", ePOPUP_STATE::Shop);
    // Pressing an offer that costs too much only leads to the shop; neither coins nor lives may
    // change on the way.
    EXPECT_EQ(SV::iTotalCoins(), 2500);
    EXPECT_EQ(SV::iHealth(), 5);
}

// Play, the first mission's tile, the gun page with the starting rifle, Play: a life is taken
// and the loading scene takes over with the mission's scene to load.
TEST_F(MenuSceneTest, PlayThroughTheStripAndTheGunPageStartsTheFirstMission) {
    SkipGreetings();
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Play", ePOPUP_STATE::LevelSelection);
    Press("LevelButton_1", ePOPUP_STATE::GunSelection);
    EXPECT_EQ(SV::iSelectedLevel(), 1);
    GunSelectionHandler* guns = GunSelectionHandler::Instance.Get();
    ASSERT_NE(guns, nullptr);
    // Mission 1 calls for assault rifles, so their list and first model are shown while the sniper
    // ones stay hidden.
    EXPECT_TRUE(guns->obj_AssaultGunsUI->activeSelf());
    EXPECT_FALSE(guns->obj_SniperGunsUI->activeSelf());
    EXPECT_TRUE(guns->AssaultGuns[0]->activeInHierarchy()) << "the starting rifle is on show";
    EXPECT_FALSE(guns->SniperGuns[0]->activeInHierarchy());
    EXPECT_EQ(guns->txt_GunName->text, guns->AssaultGunDetails[0].str_GunName);
    const int lives = SV::iHealth();
    // Pressed directly, because the result is a change of scene and Press can only wait for a
    // screen state.
    ASSERT_TRUE(engine::ui::PressButton("Play"));
    // Stops on the first frame with another scene, or after 180 frames (3 s). Leaving at once
    // keeps the loading scene from running on and replacing the values checked below.
    for (int i = 0; i < 180 && engine::SceneManager::GetActiveScene().name() == "MenuScene"; ++i)
        engine::World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LoadingScene");
    EXPECT_EQ(SV::sSceneToBeLoaded, SV::GetLevelSceneName(1));
    EXPECT_EQ(SV::iHealth(), lives - 1);
}

// A mission the table has no layout for: its gun page's Play takes no life, loads nothing and
// shows the notice, and the player stays on the gun page. Every shipped mission has its layout,
// so a copy of the content takes mission 17's away.
TEST_F(MenuSceneTest, PlayOnAMissionThatIsNotReadySaysSoAndStaysOnTheGunPage) {
    namespace fs = std::filesystem;
    const fs::path shipped = engine::ContentDir();
    // The process id keeps test processes running side by side out of each other's copy. A folder
    // left behind under the same id is removed before copying, as existing files would make the
    // copy fail.
    const fs::path copy =
        fs::temp_directory_path() / ("hc-not-ready-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    fs::copy(shipped, copy, fs::copy_options::recursive);
    const fs::path table = copy / MissionTable::kFile;
    nlohmann::json rows = nlohmann::json::parse(std::ifstream(table));
    const int mission = 17;
    // Relies on the rows standing in mission order: mission 17 is at index 16. Only the layout is
    // erased, so the row itself remains valid.
    rows["missions"][mission - 1].erase("layout");
    // The temporary stream is closed at the end of the statement, so the changed table is complete
    // before the copy becomes the content folder.
    std::ofstream(table, std::ios::trunc) << rows.dump(1);
    engine::SetContentDir(copy);
    struct Restore {
        fs::path shipped, copy;
        // Runs on every way out, including an ASSERT that returns early, so the shipped content is
        // back before the copy is deleted. The error_code form of remove_all reports failure
        // without throwing, which a destructor must not do.
        ~Restore() {
            engine::SetContentDir(shipped);
            std::error_code ec;
            fs::remove_all(copy, ec);
        }
    } restore{shipped, copy};
    // Checks the setup itself: if the erased layout were not noticed, Play would start the mission
    // and the later failures would be misleading.
    ASSERT_FALSE(MissionTable::IsPlayable(mission));
    SkipGreetings();
    // The tile only leads on to the gun page if the mission is open, so everything up to 17 is
    // unlocked before the menu loads.
    SV::iUnlockedLevel(mission);
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Play", ePOPUP_STATE::LevelSelection);
    Press(("LevelButton_" + std::to_string(mission)).c_str(), ePOPUP_STATE::GunSelection);
    const int lives = SV::iHealth();
    GameObject* notice = Find("NotReadyNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeInHierarchy());
    ASSERT_TRUE(engine::ui::PressButton("Play"));
    // Long enough for a fade and scene change to have begun if Play had wrongly gone ahead.
    Seconds(1.5f);
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::GunSelection);
    EXPECT_EQ(SV::iHealth(), lives);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MenuScene");
    EXPECT_TRUE(notice->activeInHierarchy());
    EXPECT_EQ(notice->transform().Find("Text")->gameObject().GetComponent<engine::ui::Text>()->text,
              "This mission is not ready to play yet.");
    // Show and fade times are counted in full on top of the 1.5 s already run, so the notice has
    // been due to vanish for that long when it is checked.
    Seconds(MenuHandler::kNotReadyShowTime + MenuHandler::kNotReadyFadeTime);
    EXPECT_FALSE(notice->activeInHierarchy());
    Press("Back", ePOPUP_STATE::LevelSelection);
}

// A sniper mission's gun page shows the sniper rifles, and their model, only.
TEST_F(MenuSceneTest, ASniperMissionShowsTheSniperRifles) {
    SkipGreetings();
    // The second mission is not open to a new player, and its tile has to be for the press below.
    SV::iUnlockedLevel(2);
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Play", ePOPUP_STATE::LevelSelection);
    Press("LevelButton_2", ePOPUP_STATE::GunSelection);
    GunSelectionHandler* guns = GunSelectionHandler::Instance.Get();
    ASSERT_NE(guns, nullptr);
    EXPECT_TRUE(guns->obj_SniperGunsUI->activeSelf());
    EXPECT_FALSE(guns->obj_AssaultGunsUI->activeSelf());
    EXPECT_TRUE(guns->obj_UnLocked_Sniper->activeSelf());
    EXPECT_TRUE(guns->SniperGuns[0]->activeInHierarchy());
    EXPECT_FALSE(guns->AssaultGuns[0]->activeInHierarchy());
    // The state is already GunSelection, so Press returns without running a frame; the second that
    // follows gives the page time to swap the model and show the lock.
    Press("SGun2", ePOPUP_STATE::GunSelection);
    Seconds(1.0f);
    EXPECT_TRUE(guns->obj_Locked->activeSelf()) << "the second rifle is not owned";
    EXPECT_TRUE(guns->SniperGuns[1]->activeInHierarchy());
    // Back still has to work with a locked rifle selected.
    Press("Back", ePOPUP_STATE::LevelSelection);
}

}  // namespace

// The settings page's graphics row cycles and shows what it stores; the host applies it.
TEST_F(MenuSceneTest, TheGraphicsRowCyclesQualityFrameCapAndVsync) {
    // Stands outside the unnamed namespace but can still use the fixture, because names declared
    // there are visible throughout this source file.
    SkipGreetings();
    LoadMenu();
    ASSERT_TRUE(WaitFor(ePOPUP_STATE::Menu));
    Press("Settings", ePOPUP_STATE::Settings);
    // Gives "(none)" when the button or its text component is missing, so the comparison fails
    // with a readable value.
    auto label = [](const char* button) {
        GameObject* b = Find(button);
        auto* t = b ? b->transform().Find("Label")->gameObject().GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : std::string("(none)");
    };
    // The starting values come from an empty preference store, so these are the defaults of a new
    // player.
    EXPECT_EQ(label("Quality"), "Graphics: High");
    EXPECT_EQ(label("FrameCap"), "Frame cap: 60");
    EXPECT_EQ(label("VSync"), "VSync: On");
    // One press on each row and no frame in between, so the labels must be rewritten within the
    // click.
    ASSERT_TRUE(engine::ui::PressButton("Quality"));
    ASSERT_TRUE(engine::ui::PressButton("FrameCap"));
    ASSERT_TRUE(engine::ui::PressButton("VSync"));
    EXPECT_EQ(label("Quality"), "Graphics: Low");
    EXPECT_EQ(label("FrameCap"), "Frame cap: none");
    EXPECT_EQ(label("VSync"), "VSync: Off");
    EXPECT_EQ(GraphicsSettings::quality(), eGRAPHICS_QUALITY::Low);
    // A frame cap of 0 is how "none" is stored: from 60, one press goes to no cap.
    EXPECT_EQ(GraphicsSettings::frameCap(), 0);
    EXPECT_FALSE(GraphicsSettings::vsync());
    // The rows change settings only; the page must stay open after the presses.
    EXPECT_EQ(SV::mPopUpState, ePOPUP_STATE::Settings);
}
