// The top bar reads everything from the store each time, so it always shows what another
// screen just wrote.
#include "meta/TopBarScript.h"

#include <string>

#include "engine/prefs/Prefs.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/World.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(TopBarScript) {
    t.field("txt_StarCount", &TopBarScript::txt_StarCount);
    t.field("txt_MissionCount", &TopBarScript::txt_MissionCount);
    t.field("text_AvaliableHealth", &TopBarScript::text_AvaliableHealth);
    t.field("obj_HighlightMission", &TopBarScript::obj_HighlightMission);
    t.op("UpdateText", &TopBarScript::UpdateText);
    t.op("CheckForClaim", &TopBarScript::CheckForClaim);
}

// Needed because RefreshAll passes over inactive bars: whatever changed meanwhile is picked up
// here.
void TopBarScript::OnEnable() {
    UpdateText();
}

void TopBarScript::UpdateText() {
    if (auto* t = txt_StarCount.Get()) t->text = std::to_string(StaticVariables::GetTotalStars());
    if (auto* t = txt_MissionCount.Get())
        t->text = std::to_string(StaticVariables::iCompletedAchievements()) + "/" +
                  std::to_string(StaticVariables::i_TotalAchievements);
    if (auto* t = text_AvaliableHealth.Get()) t->text = std::to_string(StaticVariables::iHealth()) + "/10";
    // The highlight is refreshed along with the texts, so OnEnable and RefreshAll need no call of
    // their own for it.
    CheckForClaim();
}

// State 1 is reached but unclaimed; a claimed achievement holds 0 and does not count. The scan
// stops at the first match.
bool TopBarScript::AnyClaimable() {
    for (int n = 1; n <= StaticVariables::i_TotalAchievements; ++n) {
        const std::string key = StaticVariables::MakeKey(StaticVariables::str_AchievementStatus, n);
        if (engine::Prefs::HasKey(key) && engine::Prefs::GetInt(key, -1) == 1) return true;
    }
    return false;
}

void TopBarScript::CheckForClaim() {
    // The store is scanned only when this bar has a highlight object to switch.
    if (auto* h = obj_HighlightMission.Get()) h->SetActive(AnyClaimable());
}

// Static, so code holding no bar, such as the achievements check, can call it; with no active bar
// it changes nothing.
void TopBarScript::RefreshAll() {
    auto& world = engine::World::Get();
    // A bar may sit in either the active or the persistent scene, so both are searched.
    for (engine::Scene* scene : {&world.ActiveScene(), &world.PersistentScene()}) {
        for (engine::GameObject* go : scene->AllObjects()) {
            if (!go->activeInHierarchy()) continue;  // an inactive bar refreshes when it is enabled
            for (TopBarScript* bar : go->GetComponents<TopBarScript>()) bar->UpdateText();
        }
    }
}
