/*
 * Turns a failed mission start into a message and a way back to the menu. Refuse finds the scene's
 * component through Instance, emits one event, hands the lives back and lets Show raise the panel;
 * the `refused` flag then makes further calls return early. OnBackToMissions clears that flag and
 * requests the loading scene. The lives count, the popup state and the menu choices are shared
 * through StaticVariables.
 */
#include "mission/MissionStartRefusal.h"

#include "engine/runtime/EventLog.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneManager.h"
#include "mission/InGameUIManager.h"
#include "state/StaticVariables.h"

HC_DEFINE_COMPONENT(MissionStartRefusal) {
    t.field("obj_Panel", &MissionStartRefusal::obj_Panel);
    t.field("txt_Reason", &MissionStartRefusal::txt_Reason);
    t.op("OnBackToMissions", &MissionStartRefusal::OnBackToMissions);
}

namespace {

// The lives handed back (0 when the start took none).
int GiveBackLives() {
    // The count is zeroed before AddLives runs, so the same lives cannot be handed back twice,
    // even when AddLives fails.
    const int taken = StaticVariables::iLivesTakenByStart;
    StaticVariables::iLivesTakenByStart = 0;
    if (taken <= 0) return 0;
    if (!StaticVariables::AddLives(taken)) {
        engine::LogError("could not give back the {} lives the mission's start took", taken);
        return 0;
    }
    return taken;
}

void BackToMissionStrip() {
    StaticVariables::IsLoadGunSelection = false;
    StaticVariables::IsLoadLevelSelection = true;
    StaticVariables::sSceneToBeLoaded = std::string(StaticVariables::str_MenuSceneName);
    const engine::LoadResult loaded =
        engine::SceneManager::LoadScene(StaticVariables::str_LoadingSceneName);
    if (!loaded.ok()) engine::LogError("leaving a mission that cannot start: {}", loaded.FullText());
}

}  // namespace

void MissionStartRefusal::Awake() {
    Instance = this;
    if (engine::GameObject* panel = obj_Panel.Get()) panel->SetActive(false);
}

void MissionStartRefusal::OnDisable() {
    // Another component may have taken Instance in its own Awake; only the current holder clears
    // it.
    if (Instance == this) Instance.Reset();
}

bool MissionStartRefusal::Refuse(const std::string& reason) {
    // The caller has logged the fault itself. A scene without the mission's screens (a test
    // bench, a broken scene) has nowhere to say it; that log line is all.
    MissionStartRefusal* self = Instance.Get();
    if (!self) return false;
    // A repeated report ends here, before the event and the lives, so the first reason stays on
    // the panel.
    if (self->refused) return true;
    engine::EventLog::Emit("mission_refused",
                           {{"mission", StaticVariables::iSelectedLevel()}, {"reason", reason}});
    const int givenBack = GiveBackLives();
    self->refused = true;
    self->Show(reason, givenBack);
    return true;
}

void MissionStartRefusal::Show(const std::string& reason, int givenBack) {
    // Nothing moves behind the message: soldiers, timer and input all wait on the screen state.
    StaticVariables::mPopUpState = ePOPUP_STATE::None;
    if (InGameUIManager* hud = InGameUIManager::Instance.Get()) hud->DisableGamePlayUI();
    if (engine::ui::Text* text = txt_Reason.Get()) {
        text->text = "This mission cannot be played in this version of the game (" + reason + ").";
        // With 0 no sentence is added: either the start took no lives or AddLives failed, and the
        // message must not promise them.
        if (givenBack == 1) text->text += " Your life has been given back.";
        if (givenBack > 1) text->text += " Your " + std::to_string(givenBack) + " lives have been given back.";
    }
    if (engine::GameObject* panel = obj_Panel.Get()) panel->SetActive(true);
}

void MissionStartRefusal::OnBackToMissions() {
    // The flag is cleared before the load, so a second tap returns here and does not request the
    // scene again.
    if (!refused) return;
    refused = false;
    if (engine::GameObject* panel = obj_Panel.Get()) panel->SetActive(false);
    BackToMissionStrip();
}
