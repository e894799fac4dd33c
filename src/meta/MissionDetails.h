// One row of the achievements list: title, description, rewards and exactly one of the
// Claim, disabled-Claim and Claimed buttons.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "meta/AchievementData.h"

class MissionDetails : public engine::Component {
    HC_COMPONENT(MissionDetails, engine::Component)
public:
    engine::Handle<engine::ui::Text> txt_Title;
    engine::Handle<engine::ui::Text> txt_Des;
    engine::Handle<engine::ui::Text> txt_RewardsCoin;
    engine::Handle<engine::ui::Text> txt_RewardsLife;
    engine::Handle<engine::GameObject> RewardsLife;  // the life-reward group
    engine::Handle<engine::ui::Button> btn_Claim;
    engine::Handle<engine::ui::Button> btn_ClaimDisable;
    engine::Handle<engine::ui::Button> Btn_Claimed;

    // Fills the row for achievement `id` (1..25) from its record and its stored state.
    void SetData(const AchievementDetails& details, int id);
};
