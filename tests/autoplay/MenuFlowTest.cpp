// The bot in a small menu of our own: pages with the game's button names, a state machine that
// passes through None between resting states and ignores names its state does not take, and a
// stand-in mission that ends on the completion page. The bot must get through with button
// presses alone, in the order a new player would.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "InputPump.h"
#include "autoplay/Autoplay.h"
#include "engine/input/Input.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/EventLog.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiSystem.h"
#include "state/StaticVariables.h"

namespace {

using engine::GameObject;
using engine::Vec2;

using hc_test::InputPump;

// The menu's rules, cut down to what the bot meets. Transitions take the times a real page
// takes, with the state None in between.
class FakeMenu : public engine::WorldSystem {
public:
    // Only FirstTimePopUp's Close (1000) and DailyBonus's Claim (1500) add to this, so 2500 means
    // that each was taken once.
    int coins = 0;
    // Every mission started from the gun page costs one, won or lost. Nothing in the menu gives
    // any back, so a run has five plays unless a test sets another number.
    int lives = 5;
    // Highest mission whose tile can be pressed. A win raises it to at least the next mission and
    // cannot lower it: winning 1 gives 2, while replaying 2 with 15 open leaves 15.
    int unlocked = 1;
    int failsToCome = 0;  // the next plays lost, one each
    int lockedAfter = 0;  // a win of this mission opens nothing (a theme's lock)
    // Missions count from 1, so the 0 here and in lockedAfter matches none of them.
    int alwaysLost = 0;   // every play of this mission is lost
    bool welcomed = false, bonusClaimed = false;
    // Filled as a page arrives, so the None in between does not appear here.
    std::vector<std::string> visited;  // resting states, in order

    // Builds all the pages hidden, then schedules the main menu half a second ahead. Tests change
    // the fields above after construction and before the first frame, so the first page already
    // follows their values.
    explicit FakeMenu(int tiles = 4) {
        engine::World::Get().AddSystem(this);
        engine::Scene& scene = engine::World::Get().ActiveScene();
        GameObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>()->referenceResolution = {1280, 720};
        auto page = [&](ePOPUP_STATE state, std::vector<std::string> buttons) {
            GameObject& p = scene.CreateObject(std::string(ToString(state)), &canvas);
            p.AddComponent<engine::ui::RectTransform>()->Stretch();
            float x = 100.0f;
            for (const std::string& name : buttons) {
                GameObject& b = scene.CreateObject(name, &p);
                auto* rt = b.AddComponent<engine::ui::RectTransform>();
                rt->anchorMin = rt->anchorMax = Vec2(0.0f);
                rt->sizeDelta = {80, 60};
                rt->setAnchoredPosition({x, 100});
                // Buttons are 80 wide and start 90 apart, at x = 100, 190, 280 and so on, which
                // leaves a gap of 10 so that a press meets one button only.
                x += 90.0f;
                b.AddComponent<engine::ui::Image>();
                auto* button = b.AddComponent<engine::ui::Button>();
                // The listener keeps a plain pointer to this menu, so no button may be pressed
                // once the menu is destroyed.
                button->AddListener([this](const std::string& n) { Click(n); });
                // rfind with position 0 is a prefix test, and the prefix is 12 characters long, so
                // "LevelButton_15" leaves "15". Change the name and the 12 together, here and in
                // Click.
                if (name.rfind("LevelButton_", 0) == 0) tiles_[std::stoi(name.substr(12))] = button;
            }
            p.SetActive(false);
            pages_[state] = &p;
        };
        // Shop and Settings have no branch in Click, and neither have FreeCash, Video or the
        // completion page's Home and Retry. Pressing one leaves the state as it is.
        page(ePOPUP_STATE::Menu, {"Play", "Shop", "Settings"});
        page(ePOPUP_STATE::FirstTimePopUp, {"Close"});
        page(ePOPUP_STATE::DailyBonus, {"Claim", "Close"});
        std::vector<std::string> strip = {"Back"};
        for (int n = 1; n <= tiles; ++n) strip.push_back("LevelButton_" + std::to_string(n));
        page(ePOPUP_STATE::LevelSelection, strip);
        page(ePOPUP_STATE::GunSelection, {"Back", "Play", "FreeCash"});
        page(ePOPUP_STATE::HealthPurchase, {"Close", "Video"});
        page(ePOPUP_STATE::LevelComplete, {"Home", "Retry", "Next"});
        page(ePOPUP_STATE::LevelFail, {"Home", "Retry"});
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
        Go(ePOPUP_STATE::Menu, 0.5);
    }
    // The world was handed a plain pointer to this object, so it has to be withdrawn before the
    // object goes.
    ~FakeMenu() override { engine::World::Get().RemoveSystem(this); }

    // The menu's clock, run once a frame. It first starts a pop-up whose time has come, then
    // completes a transition whose delay is over. Click only schedules; pages and tiles change
    // here.
    void OnRender() override {
        const double now = engine::Time::time();
        // The state must still be Menu: if Play was pressed before the pop-up came, it is None and
        // the pop-up stays away. The next arrival at Menu sets a fresh time.
        if (popUpDue_ >= 0.0 && now >= popUpDue_ && StaticVariables::mPopUpState == ePOPUP_STATE::Menu) {
            popUpDue_ = -1.0;
            // The welcome comes before the bonus, each on its own visit to the menu. A bonus
            // closed without claiming leaves bonusClaimed false and is offered again.
            Go(!welcomed ? ePOPUP_STATE::FirstTimePopUp : ePOPUP_STATE::DailyBonus, 0.3);
        }
        if (!pending_ || now < due_) return;
        pending_ = false;
        // The old page stays active during the delay and is swapped only now, so its buttons can
        // still be hit while the state is None. Click ignores those presses.
        for (auto& [state, p] : pages_) p->SetActive(state == next_);
        // Locks are refreshed on each arrival. A win raises unlocked at the moment of Play, but
        // the new tile opens only when the next page lands.
        for (auto& [n, tile] : tiles_) tile->interactable = n <= unlocked;
        StaticVariables::mPopUpState = next_;
        visited.emplace_back(ToString(next_));
        if (next_ == ePOPUP_STATE::Menu && (!welcomed || !bonusClaimed)) popUpDue_ = now + 1.5;
    }

private:
    // Leaves the current state at once and arrives at the next after the delay, in seconds of game
    // time. There is one slot for a pending page; it is not overwritten by a press or a pop-up,
    // because both need a resting state and this sets None.
    void Go(ePOPUP_STATE next, double delay) {
        StaticVariables::mPopUpState = ePOPUP_STATE::None;
        pending_ = true;
        next_ = next;
        due_ = engine::Time::time() + delay;
    }
    // Takes a button's name in the light of the current state, so the same "Play" opens the strip
    // from the main menu and starts a mission from the gun page. A name without a branch is
    // dropped.
    void Click(const std::string& name) {
        switch (static_cast<ePOPUP_STATE>(StaticVariables::mPopUpState)) {
            case ePOPUP_STATE::Menu:
                if (name == "Play") Go(ePOPUP_STATE::LevelSelection, 1.0);
                break;
            case ePOPUP_STATE::FirstTimePopUp:
                if (name == "Close") {
                    // Set before the return to Menu, which looks at this flag to decide whether
                    // and which pop-up follows.
                    welcomed = true;
                    coins += 1000;
                    Go(ePOPUP_STATE::Menu, 0.6);
                }
                break;
            case ePOPUP_STATE::DailyBonus:
                if (name == "Claim") {
                    bonusClaimed = true;
                    coins += 1500;
                }
                if (name == "Claim" || name == "Close") Go(ePOPUP_STATE::Menu, 0.6);
                break;
            case ePOPUP_STATE::LevelSelection:
                if (name.rfind("LevelButton_", 0) == 0) {
                    // The choice is kept in the game's shared state, where the gun page reads it
                    // back. The lock is not checked here; it rests on the tile's interactable
                    // flag.
                    StaticVariables::iSelectedLevel(std::stoi(name.substr(12)));
                    Go(ePOPUP_STATE::GunSelection, 0.8);
                }
                if (name == "Back") Go(ePOPUP_STATE::Menu, 1.0);
                break;
            case ePOPUP_STATE::GunSelection:
                if (name == "Play") {
                    // Checked before a life is taken, so the count does not fall below zero.
                    // Closing the purchase page leads back here with the lives unchanged, and Play
                    // then opens it again.
                    if (lives < 1) {
                        Go(ePOPUP_STATE::HealthPurchase, 0.5);
                        break;
                    }
                    --lives;
                    // failsToCome is used up by each loss, while alwaysLost stays. With
                    // failsToCome at 1, the first play is lost and the second won.
                    if (failsToCome > 0 || StaticVariables::iSelectedLevel() == alwaysLost) {
                        if (failsToCome > 0) --failsToCome;
                        Go(ePOPUP_STATE::LevelFail, 2.0);
                        break;
                    }
                    // The stand-in mission: won two seconds later.
                    if (StaticVariables::iSelectedLevel() != lockedAfter)
                        unlocked = std::max(unlocked, StaticVariables::iSelectedLevel() + 1);
                    Go(ePOPUP_STATE::LevelComplete, 2.0);
                }
                break;
            case ePOPUP_STATE::HealthPurchase:
                if (name == "Close") Go(ePOPUP_STATE::GunSelection, 0.5);
                break;
            case ePOPUP_STATE::LevelComplete:
                if (name == "Next") Go(ePOPUP_STATE::LevelSelection, 1.5);
                break;
            case ePOPUP_STATE::LevelFail:
                // Retry keeps the selected mission and goes straight to the gun page; Home means
                // choosing a tile again.
                if (name == "Retry") Go(ePOPUP_STATE::GunSelection, 1.0);
                if (name == "Home") Go(ePOPUP_STATE::Menu, 1.0);
                break;
            default:
                break;  // a tap during a transition does nothing
        }
    }

    std::map<ePOPUP_STATE, GameObject*> pages_;
    std::map<int, engine::ui::Button*> tiles_;
    bool pending_ = false;
    // Means something only while pending_ is true.
    ePOPUP_STATE next_ = ePOPUP_STATE::None;
    // Both are points in engine time, in seconds. A negative popUpDue_ means that no pop-up is
    // waiting.
    double due_ = 0.0, popUpDue_ = -1.0;
};

class MenuFlowTest : public hc_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Input and the quit request are static state shared by all tests. A quit left over from
        // an earlier test would stop RunUntilQuit before its first frame.
        engine::Input::Reset();
        engine::Application::ResetQuit();
        // Collects the names of the buttons the bot reports pressing, in order. Events without
        // these keys read as empty strings and are passed over.
        engine::EventLog::SetObserver([this](const nlohmann::json& e) {
            if (e.value("type", "") == "autoplay" && e.value("action", "") == "press")
                presses_.push_back(e.value("button", ""));
        });
    }
    // The test's own systems go before the base fixture is torn down, since the menu's destructor
    // still calls on the world.
    void TearDown() override {
        bot_.reset();
        menu_.reset();
        ui_.reset();
        pump_.reset();
        GameFixture::TearDown();
        engine::Input::Reset();
        engine::Application::ResetQuit();
    }
    // The bot goes in first, as the host puts it before the input pump.
    void Start(int missions, int tiles = 4) {
        autoplay::AutoplayOptions o;
        o.playable = [](int) { return true; };  // the fake menu's missions all play
        o.missions = missions;
        o.throughMenus = true;
        bot_ = std::make_unique<autoplay::Autoplay>(o);
        pump_ = std::make_unique<InputPump>();
        ui_ = std::make_unique<engine::ui::UiSystem>();
        // The same size as the canvas's referenceResolution, so the layout is not scaled.
        ui_->SetViewport({1280, 720});
        menu_ = std::make_unique<FakeMenu>(tiles);
    }
    // Runs until the bot asks to end the run, at most `seconds` of game time.
    void RunUntilQuit(double seconds) {
        // Sixty fixed steps make a second, so 60 seconds is at most 3600 frames. Running out of
        // time is silent; callers must check that the bot finished.
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && !engine::Application::IsQuitRequested(); ++i)
            engine::World::Get().RunFrame(1.0f / 60.0f);
    }

    std::unique_ptr<autoplay::Autoplay> bot_;
    std::unique_ptr<InputPump> pump_;
    std::unique_ptr<engine::ui::UiSystem> ui_;
    std::unique_ptr<FakeMenu> menu_;
    std::vector<std::string> presses_;
};

TEST_F(MenuFlowTest, NewPlayerWelcomeBonusStripGunPageMissionNext) {
    Start(1);
    RunUntilQuit(60.0);
    ASSERT_TRUE(engine::Application::IsQuitRequested()) << "the bot did not end the run";
    EXPECT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->ExitCode(), 0) << bot_->verdict();
    EXPECT_EQ(bot_->missionsWon(), 1);
    // Menu appears three times: at the start, after the welcome and after the bonus. The last
    // LevelSelection shows that the bot pressed Next before ending the run.
    const std::vector<std::string> pages = {"Menu",         "FirstTimePopUp", "Menu",          "DailyBonus",
                                            "Menu",         "LevelSelection", "GunSelection",  "LevelComplete",
                                            "LevelSelection"};
    EXPECT_EQ(menu_->visited, pages);
    const std::vector<std::string> presses = {"Close", "Claim", "Play", "LevelButton_1", "Play", "Next"};
    EXPECT_EQ(presses_, presses);
    EXPECT_EQ(menu_->coins, 2500);
    EXPECT_EQ(menu_->unlocked, 2);
}

TEST_F(MenuFlowTest, PlaysAsManyMissionsAsAskedEachTheHighestOpen) {
    Start(3);
    RunUntilQuit(120.0);
    ASSERT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->ExitCode(), 0) << bot_->verdict();
    EXPECT_EQ(bot_->missionsWon(), 3);
    // Three wins take it from 1 to 4, one mission at a time, and three of the five lives are
    // spent.
    EXPECT_EQ(menu_->unlocked, 4);
    std::vector<std::string> tiles;
    for (const std::string& p : presses_)
        if (p.rfind("LevelButton_", 0) == 0) tiles.push_back(p);
    EXPECT_EQ(tiles, (std::vector<std::string>{"LevelButton_1", "LevelButton_2", "LevelButton_3"}));
}

TEST_F(MenuFlowTest, NoLivesLeftEndsTheRunAsAFailure) {
    Start(1);
    // The first Play on the gun page now opens HealthPurchase instead of a mission.
    menu_->lives = 0;
    RunUntilQuit(120.0);
    ASSERT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->ExitCode(), 3);
    EXPECT_EQ(bot_->missionsWon(), 0);
    EXPECT_NE(bot_->verdict().find("no lives"), std::string::npos) << bot_->verdict();
    EXPECT_TRUE(TakeError("autoplay gave up: no lives")) << "the run's end is logged as an error";
}

TEST_F(MenuFlowTest, ALostMissionIsRetriedFromItsFailurePageUntilItsTriesRunOut) {
    // Mission 1 lost once, then won: the run is a success with the loss counted.
    Start(1);
    menu_->failsToCome = 1;
    RunUntilQuit(120.0);
    ASSERT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->ExitCode(), 0) << bot_->verdict();
    EXPECT_EQ(bot_->missionsWon(), 1);
    EXPECT_EQ(bot_->missionsLost(), 1);
    // Only one tile press: Retry returns to the gun page with mission 1 still selected.
    const std::vector<std::string> presses = {"Close", "Claim", "Play", "LevelButton_1",
                                              "Play",  "Retry", "Play", "Next"};
    EXPECT_EQ(presses_, presses);
}

TEST_F(MenuFlowTest, AMissionLostAsOftenAsItMayBeTriedEndsTheRun) {
    Start(1);
    // More losses than the run can reach. The tries must run out no later than the five lives, or
    // the verdict would speak of lives instead.
    menu_->failsToCome = 99;
    RunUntilQuit(200.0);
    ASSERT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->ExitCode(), 3);
    // Taken from the default options, so the test follows a change of that number.
    EXPECT_EQ(bot_->missionsLost(), autoplay::AutoplayOptions{}.attemptsPerMission);
    EXPECT_EQ(bot_->verdict().rfind("mission 1 failed", 0), 0u) << bot_->verdict();
    EXPECT_TRUE(TakeError("autoplay gave up: mission 1 failed"));
}

TEST_F(MenuFlowTest, AtAShutThemeLockALostReplayForStarsGoesHomeAndTheRunSaysWhyItStops) {
    // Missions 1 to 15 done, three stars each but two on mission 2: 44 stars, and the fake's
    // lock after 15 stays shut whatever they are.
    for (int n = 1; n <= 15; ++n) StaticVariables::RaiseLevelStars(n, n == 2 ? 2 : 3);
    // Sixteen tiles, so that the locked mission 16 has a tile on the strip too.
    Start(3, 16);
    menu_->unlocked = 15;
    menu_->lockedAfter = 15;
    // With both flags set no pop-up comes, and the presses below begin with Play.
    menu_->welcomed = menu_->bonusClaimed = true;
    menu_->alwaysLost = 2;  // the replay for stars, of the mission with the fewest
    RunUntilQuit(200.0);
    ASSERT_TRUE(bot_->finished());
    EXPECT_EQ(bot_->ExitCode(), 3);
    EXPECT_EQ(bot_->missionsWon(), 1);
    EXPECT_EQ(bot_->missionsLost(), 1);
    // Mission 15 is won but opens nothing, so the bot turns to mission 2 and loses it. Home leads
    // to the main menu, and the last Play brings up the strip, where the run stops.
    const std::vector<std::string> presses = {"Play",          "LevelButton_15", "Play", "Next",
                                              "LevelButton_2", "Play",           "Home", "Play"};
    EXPECT_EQ(presses_, presses) << "a lost replay goes Home, never Retry";
    // The 44 stars are 14 missions with three and one with two. That is past the 28 needed, yet
    // the tile stays shut because the fake menu does not look at stars.
    EXPECT_EQ(bot_->verdict(),
              "mission 16 stays locked: 44 stars of the 28 that open it, and no open mission has a "
              "star left to earn");
    EXPECT_TRUE(TakeError("autoplay gave up: mission 16 stays locked"));
}

}  // namespace
