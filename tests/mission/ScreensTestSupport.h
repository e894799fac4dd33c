// What the screen tests share: a mission scene built in code with the HUD, the outcome manager,
// the timer, the star tracker and all pages, and an advertisement manager that pays on demand.
#pragma once

#include <string>
#include <vector>

#include "MissionTestSupport.h"
#include "engine/ui/Text.h"
#include "mission/InLevelAds.h"
#include "mission/InstructionsHandler.h"
#include "mission/LevelCompletedAnimationHandler.h"
#include "mission/LevelFailedAnimationHandler.h"
#include "mission/PausePageAnimationHandler.h"
#include "mission/StarRewardsManager.h"

namespace missiontest {

// Shows a rewarded video only when one is "loaded"; the reward arrives when the test says the
// video was watched, and is paid the way the ad manager pays it: by the stored key.
class TestAds final : public InLevelAds {
public:
    bool rewardedReady = true;
    int interstitials = 0, bannersShown = 0, bannersHidden = 0;
    int storedKey = -1;
    std::string adType;
    std::vector<int> shownKeys;  // keys of the videos that were shown

    void ShowInterstitial() override { ++interstitials; }
    void ShowRewardedVideAdGeneric(int key) override { storedKey = key; }
    void SetAdType(std::string_view type) override { adType = type; }
    void ShowRewarded() override {
        if (rewardedReady) shownKeys.push_back(storedKey);
    }
    void ShowBanner() override { ++bannersShown; }
    void HideBannerAd() override { ++bannersHidden; }
    // The last shown video was watched to the end.
    void FinishVideo();
};

class ScreensTest : public MissionTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A fresh mission scene for the next play; the store and its progress stay.
    void Rebuild();

    // Play runs: the first frame has passed and the screen state is InGame.
    void StartPlay(int level, eLEVEL_GUN_STATE kind = eLEVEL_GUN_STATE::Assault);
    // Runs frames of `dt` until `seconds` of game time have passed. Every wait of a staged
    // sequence ends on a frame, so timings are checked with fine frames.
    static void Run(float seconds, float dt = 1.0f / 64.0f);
    static engine::GameObject& Make(const std::string& name, engine::GameObject* parent = nullptr);
    static engine::ui::Text* AddText(engine::GameObject& parent, const std::string& name);
    // A condition row: marks (tick, cross) under its first child, the line as its second.
    static engine::GameObject& MakeRow(engine::GameObject& parent, const std::string& name);
    static std::string RowText(engine::GameObject* row);
    static bool RowTicked(engine::GameObject* row);
    void Press(const std::string& name);

    // A record with these conditions and every target set.
    static StarDataForLevels Record(e_3STAR_CONDITIONS a, e_3STAR_CONDITIONS b,
                                    e_3STAR_CONDITIONS c);
    // The tracker loaded with `record` as mission `level`'s conditions.
    void LoadConditions(int level, const StarDataForLevels& record);

    void BuildScene();

    TestAds ads_;
    InGameUIManager* hud_ = nullptr;
    StarRewardsManager* stars_ = nullptr;
    GameTimerHandler* timer_ = nullptr;
    LevelCompletedAnimationHandler* complete_ = nullptr;
    LevelFailedAnimationHandler* failed_ = nullptr;
    PausePageAnimationHandler* pause_ = nullptr;
    InstructionsHandler* instructions_ = nullptr;
    LevelManager* level_ = nullptr;
};

}  // namespace missiontest
