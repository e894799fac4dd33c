// The mission completed page: settles the mission (stars, next mission, coins) while it
// stages its title, condition rows, stars, summary rows and buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"

class LevelCompletedAnimationHandler : public engine::Component {
    HC_COMPONENT(LevelCompletedAnimationHandler, engine::Component)
public:
    engine::Handle<engine::GameObject> obj_BgParent;  // background group
    engine::Handle<engine::GameObject> obj_Bg;
    engine::Handle<engine::GameObject> obj_Mission;    // title picture
    engine::Handle<engine::GameObject> obj_Completed;  // "completed" text
    engine::Handle<engine::GameObject> obj_Particle;
    engine::Handle<engine::GameObject> obj_Mission1, obj_Mission2, obj_Mission3;  // condition rows
    engine::Handle<engine::GameObject> obj_Base;                                  // summary group
    engine::Handle<engine::GameObject> obj_BaseToMove;  // the panel with two pages
    engine::Handle<engine::GameObject> obj_TimeRow, obj_HeadShotRow, obj_AccuracyRow,
        obj_RewardsRow;
    engine::Handle<engine::ui::Text> txt_Time, txt_HeadShotLabel, txt_HeadShot, txt_Accuracy,
        txt_Rewards;
    engine::Handle<engine::GameObject> btn_Next, btn_Home, btn_Retry, btn_2xReward;
    std::vector<engine::Handle<engine::GameObject>> _Stars;
    engine::Handle<engine::GameObject> obj_BottomBar;
    std::vector<engine::Handle<engine::GameObject>> _BottomBarSliderAnimation;
    engine::Handle<engine::GameObject> obj_GameplayCamera;

    std::int32_t starCount = 0;
    std::int32_t pageNo = 0;
    float posY = 0.0f;
    float _bottomBarPosY = 0.0f;
    float _yPosBottomBar = -24.0f;
    float _fDownBarAnimationTime = 0.2f;

    // What the settlement did, for the page's own guards and for tests.
    bool isSettled = false;
    bool isRewardsPaid = false;
    std::int32_t i_BonusValue = 0;  // the bonus row's value

    void Awake() override;

    // The staged entry; the HUD passes 0.
    void OnEntryAnimation(float delayTime);
    // The double reward: the mission's coins once more, counted up on the rewards row.
    void UpdateRewards();
    // Settlement: rows, stars stored, next mission opened.
    void SetMissionText();
    void UnlockLevels();
    void UpdateTotalStarCount();

    // The highest open mission after completing `completed` with `totalStars` collected.
    static int NextUnlockedLevel(int unlocked, int completed, int totalStars);

private:
    engine::Routine EntryRoutine(float delayTime);
    engine::Routine StarRoutine();
    void SlideSummaryPanel();
    void ButtonIn(engine::GameObject* button);
};
