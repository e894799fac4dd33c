// The mission failed page: the reason, a short summary and a consolation amount of coins.
#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Text.h"
#include "state/StaticVariables.h"

class LevelFailedAnimationHandler : public engine::Component {
    HC_COMPONENT(LevelFailedAnimationHandler, engine::Component)
public:
    engine::Handle<engine::GameObject> obj_BgParent;
    engine::Handle<engine::GameObject> obj_Bg;
    engine::Handle<engine::GameObject> obj_Mission;    // title picture
    engine::Handle<engine::GameObject> obj_Completed;  // the "failed" text
    engine::Handle<engine::GameObject> obj_Particle;
    engine::Handle<engine::GameObject> obj_Base;  // summary group
    engine::Handle<engine::GameObject> obj_TimeRow, obj_HeadShotRow, obj_AccuracyRow,
        obj_RewardsRow;
    engine::Handle<engine::ui::Text> txt_Time, txt_HeadShotLabel, txt_HeadShot, txt_Accuracy,
        txt_Rewards;
    engine::Handle<engine::ui::Text> txt_FailedReason;
    engine::Handle<engine::GameObject> btn_Home, btn_Retry, btn_MoreGames;
    engine::Handle<engine::GameObject> obj_GameplayCamera;

    float posY = 0.0f;  // resting height of the Retry button

    bool isRewardsPaid = false;
    std::int32_t i_BonusValue = 0;  // the bonus row's value

    void Awake() override;
    // The staged entry; the HUD passes 0.
    void OnEntryAnimation(float delayTime);

    // What a failed mission pays for `scored` coins by its kind; `bonus` is the drawn bonus
    // of stealth and RPG missions (0 otherwise).
    static int ConsolationCoins(eLEVEL_GUN_STATE kind, int scored, int bonus);

private:
    engine::Routine EntryRoutine(float delayTime);
    void ButtonIn(engine::GameObject* button);
};
