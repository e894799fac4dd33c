/*
 * Turns an achievement's record and its stored state into what one list row shows. SetData starts
 * from a row with all three buttons hidden, writes the texts, then picks the button from the state
 * key that the achievements check and the top bar also use. Handles that resolve to nothing are
 * skipped, so a row lacking a widget still fills the rest.
 */
#include "meta/MissionDetails.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(MissionDetails) {
    t.field("txt_Title", &MissionDetails::txt_Title);
    t.field("txt_Des", &MissionDetails::txt_Des);
    t.field("txt_RewardsCoin", &MissionDetails::txt_RewardsCoin);
    t.field("txt_RewardsLife", &MissionDetails::txt_RewardsLife);
    t.field("RewardsLife", &MissionDetails::RewardsLife);
    t.field("btn_Claim", &MissionDetails::btn_Claim);
    t.field("btn_ClaimDisable", &MissionDetails::btn_ClaimDisable);
    t.field("Btn_Claimed", &MissionDetails::Btn_Claimed);
}

namespace {
void Show(const engine::Handle<engine::ui::Button>& b, bool visible) {
    if (auto* button = b.Get()) button->gameObject().SetActive(visible);
}
void Write(const engine::Handle<engine::ui::Text>& t, std::string value) {
    if (auto* text = t.Get()) text->text = std::move(value);
}
}  // namespace

void MissionDetails::SetData(const AchievementDetails& details, int id) {
    // Hiding all three first lets a row be filled again after its state changes without the
    // earlier button staying visible.
    Show(btn_Claim, false);
    Show(btn_ClaimDisable, false);
    Show(Btn_Claimed, false);
    Write(txt_Title, details.Title);
    Write(txt_Des, details.Description);
    Write(txt_RewardsCoin, std::to_string(details.CashReward));
    Write(txt_RewardsLife, std::to_string(details.HealthReward));
    if (auto* group = RewardsLife.Get()) group->SetActive(details.HealthReward > 0);

    const std::string key = StaticVariables::MakeKey(StaticVariables::str_AchievementStatus, id);
    // A missing key means not reached, which must be told apart from a stored 0, meaning claimed.
    if (!engine::Prefs::HasKey(key)) {
        Show(btn_ClaimDisable, true);
    } else if (engine::Prefs::GetInt(key, -1) == 1) {
        Show(btn_Claim, true);
    } else if (engine::Prefs::GetInt(key, -1) == 0) {
        Show(Btn_Claimed, true);
    } else {
        // Only a damaged store holds another number: show the row as not yet claimable rather
        // than offering a reward the state cannot vouch for.
        Show(btn_ClaimDisable, true);
    }
}
