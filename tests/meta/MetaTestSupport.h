// What the meta-game tests share: the game fixture with a fixed wall clock in a zone with summer
// time, a screen built in code, and stand-ins for the menu controller and the ad manager.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/WallClock.h"
#include "engine/ui/Ui.h"
#include "meta/MenuSeams.h"

namespace metatest {

using TimePoint = engine::WallClock::TimePoint;

// The menu controller as far as the meta-game presses it: records every name.
class FakeMenu : public engine::Component, public IMenuController {
    HC_COMPONENT(FakeMenu, engine::Component)
public:
    std::vector<std::string> pressed;
    int topBarRefreshes = 0;
    void Awake() override { IMenuController::Register(this); }
    void OnButtonClick(std::string name) override { pressed.push_back(std::move(name)); }
    void UpdateTopBarScript() override { ++topBarRefreshes; }
};

// An ad manager with one video ready at a time: the test watches it to the end (paying by the
// stored key, as the real one does) or closes it early.
class FakeAds : public engine::Component, public IRewardedAds {
    HC_COMPONENT(FakeAds, engine::Component)
public:
    bool ready = true;
    bool showing = false;
    int shownKey = -1;
    std::string shownType;
    void Awake() override { IRewardedAds::Register(this); }
    void ShowRewardedVideo(int rewardKey, std::string_view adType) override;
    // The player watched it all: key 5 pays the lives controller.
    void WatchToEnd();
    void CloseEarly() { showing = false; }
};

// A pop-up animation that finishes when told, like the real one after its tweens.
class FakePopUpAnimation : public engine::Component, public IPopUpAnimation {
    HC_COMPONENT(FakePopUpAnimation, engine::Component)
public:
    bool entering = false;
    bool exiting = false;
    ePOPUP_STATE pendingState = ePOPUP_STATE::None;
    void PlayEntry(ePOPUP_STATE state, float delay) override;
    void PlayExit() override;
    void FinishEntry();
    void FinishExit();
};

// Warnings fail here too: each test takes the ones it expects.
class MetaTest : public hc_test::GameFixture {
protected:
    MetaTest() : GameFixture(hc_test::Warnings::Unexpected) {}
    void SetUp() override;
    void TearDown() override;

    // Local time, in the zone the test runs in (TZ is set for the whole test program).
    static TimePoint At(int y, int mo, int d, int h = 12, int mi = 0, int s = 0);
    static void Advance(std::chrono::seconds s) { engine::WallClock::Advance(s); }
    static void Frames(int n, float dt = 1.0f / 60.0f);

    static engine::GameObject& Object(const std::string& name, engine::GameObject* parent = nullptr);
    static engine::ui::Text& AddText(const std::string& name, engine::GameObject* parent = nullptr);
    static engine::ui::Button& AddButton(const std::string& name, engine::GameObject* parent = nullptr);
};

}  // namespace metatest
