// What the selection tests share: a fresh world and store, objects built in code, and
// stand-ins for the menu controller, the ad manager and a pop-up animation.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Ui.h"
#include "meta/MenuSeams.h"
#include "mission/InLevelAds.h"

namespace seltest {

// The menu controller as the pages press it: records every name.
class FakeMenu : public engine::Component, public IMenuController {
    HC_COMPONENT(FakeMenu, engine::Component)
public:
    std::vector<std::string> pressed;
    void Awake() override { IMenuController::Register(this); }
    void OnButtonClick(std::string name) override { pressed.push_back(std::move(name)); }
    void UpdateTopBarScript() override {}
};

// The ad manager's two steps as the gun page takes them; a video pays only when the test
// calls the page's OnWatchVideoSuccess, as the real manager does after a full watch.
class FakeAds : public InLevelAds {
public:
    std::string adType;
    int rewardedShows = 0;
    void ShowInterstitial() override {}
    void ShowRewardedVideAdGeneric(int) override {}
    void SetAdType(std::string_view type) override { adType = std::string(type); }
    void ShowRewarded() override { ++rewardedShows; }
    void ShowBanner() override {}
    void HideBannerAd() override {}
};

// A pop-up animation that finishes when told, like the real one after its tweens.
class FakePopUpAnimation : public engine::Component, public IPopUpAnimation {
    HC_COMPONENT(FakePopUpAnimation, engine::Component)
public:
    bool entering = false;
    bool exiting = false;
    ePOPUP_STATE pendingState = ePOPUP_STATE::None;
    void PlayEntry(ePOPUP_STATE state, float) override {
        entering = true;
        pendingState = state;
    }
    void PlayExit() override { exiting = true; }
};

// Receives the title's "Blink".
class BlinkProbe : public engine::Component {
    HC_COMPONENT(BlinkProbe, engine::Component)
public:
    int blinks = 0;
    void Blink() { ++blinks; }
};

class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void Frames(int n, float dt = 1.0f / 60.0f);
    // Runs frames of 10 ms for `seconds`.
    static void Run(float seconds) { Frames(static_cast<int>(seconds / 0.01f + 0.5f), 0.01f); }

    static engine::GameObject& Object(const std::string& name,
                                      engine::GameObject* parent = nullptr);
    static engine::ui::Text& AddText(const std::string& name, engine::GameObject* parent = nullptr);
    static engine::ui::Image& AddImage(const std::string& name,
                                       engine::GameObject* parent = nullptr);
    static engine::GameObject* Find(const std::string& name);

    // Warnings and errors logged during the test (each test checks what it expects and clears).
    std::vector<std::string> warnings_;
    std::vector<std::string> errors_;
    FakeMenu* menu_ = nullptr;
};

}  // namespace seltest
