// Claims are paid only for a reached, unclaimed achievement, and the state is written before
// the reward: a second press (or a press on a stale row) can never pay twice.
#include "meta/AchievementUIHandler.h"

#include "audio/SoundsHandler.h"
#include "engine/prefs/Prefs.h"
#include "engine/runtime/Log.h"
#include "meta/TopBarScript.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(AchievementUIHandler) {
    t.field("Details", &AchievementUIHandler::Details);
    t.field("MissionDetailsScr", &AchievementUIHandler::MissionDetailsScr);
    t.field("obj_HighlightMission", &AchievementUIHandler::obj_HighlightMission);
    t.field("str_DetailsFile", &AchievementUIHandler::str_DetailsFile);
    t.op("OnButtonClick", &AchievementUIHandler::OnButtonClick);
    t.op("SetValuesInScrollView", &AchievementUIHandler::SetValuesInScrollView);
}

void AchievementUIHandler::Awake() {
    Instance = this;
    if (!Details.empty()) return;
    std::string error;
    if (auto loaded = AchievementData::Load(str_DetailsFile, &error)) {
        Details = std::move(*loaded);
    } else {
        engine::LogError("achievements list '{}': {}; rows stay empty and claims wait for a readable file",
                         gameObject().name(), error);
    }
}

void AchievementUIHandler::OnEnable() {
    if (!Instance) Instance = this;
    if (auto* h = obj_HighlightMission.Get()) h->SetActive(false);
    SetValuesInScrollView();
}

void AchievementUIHandler::OnDisable() {
    if (Instance.Get() == this) Instance.Reset();
}

bool AchievementUIHandler::HasDetails() const {
    return Details.size() == static_cast<size_t>(StaticVariables::i_TotalAchievements);
}

void AchievementUIHandler::SetValuesInScrollView() {
    for (size_t k = 0; k < MissionDetailsScr.size() && k < Details.size(); ++k) {
        if (MissionDetails* row = MissionDetailsScr[k].Get()) row->SetData(Details[k], static_cast<int>(k) + 1);
    }
}

void AchievementUIHandler::OnButtonClick(int id) {
    if (SoundsHandler* s = SoundsHandler::Instance.Get()) s->OnPlayEffect(eEffectSoundSource::Button);
    if (id < 1 || id > StaticVariables::i_TotalAchievements) {
        engine::LogError("achievements list '{}': Claim for achievement {} (expected 1 to {})", gameObject().name(), id,
                         StaticVariables::i_TotalAchievements);
        return;
    }
    if (!HasDetails()) {
        // Without the records the reward is unknown: keep the achievement claimable for later.
        engine::LogError("achievements list '{}': no records loaded, claim of achievement {} kept for later",
                         gameObject().name(), id);
        return;
    }
    const AchievementDetails& d = Details[static_cast<size_t>(id - 1)];
    // The claimed state and the reward are one commit: a write that fails keeps the
    // achievement claimable instead of marking it paid without paying it.
    engine::Prefs::Transact([&d, id] {
        return StaticVariables::ClaimAchievement(id) &&  // false: not reached, or already paid
               StaticVariables::AddLives(d.HealthReward) && StaticVariables::AddCoins(d.CashReward);
    });
    SetValuesInScrollView();
    TopBarScript::RefreshAll();
}
