/*
 * Turns one press of the back key into the step that fits StaticVariables::mPopUpState, mostly by
 * pressing the button a tap would press, so both go through the same handlers. An open quit
 * question is handled before the switch, because Show sets the state to None and the switch would
 * then do nothing. Show saves the state it finds and a "no" in OnAnswer puts it back.
 */
#include "menu/EscapeKey.h"

#include "engine/runtime/Application.h"
#include "engine/runtime/EventLog.h"
#include "engine/ui/UiSystem.h"
#include "mission/InGameUIManager.h"

HC_DEFINE_COMPONENT(QuitConfirmation) {
    t.field("obj_Panel", &QuitConfirmation::obj_Panel);
    t.op("OnAnswer", &QuitConfirmation::OnAnswer);
}

void QuitConfirmation::Awake() {
    Instance = this;
    if (engine::GameObject* panel = obj_Panel.Get()) panel->SetActive(false);
}

void QuitConfirmation::OnDisable() {
    // Cleared only by its current holder: a newer pop-up that has taken Instance in its Awake
    // keeps it when an older one is disabled.
    if (Instance == this) Instance.Reset();
}

bool QuitConfirmation::IsShown() const {
    const engine::GameObject* panel = obj_Panel.Get();
    return panel && panel->activeSelf();
}

void QuitConfirmation::Show() {
    engine::GameObject* panel = obj_Panel.Get();
    // A second Show while the panel is open would save None into before_, and answering "no" would
    // then leave the menu without working buttons.
    if (!panel || panel->activeSelf()) return;
    before_ = StaticVariables::mPopUpState;
    // The menu's own buttons wait while the question is open.
    StaticVariables::mPopUpState = ePOPUP_STATE::None;
    panel->SetActive(true);
}

void QuitConfirmation::OnAnswer(std::string answer) {
    if (!IsShown()) return;
    if (answer == "yes") {
        engine::Application::Quit();
        return;
    }
    if (engine::GameObject* panel = obj_Panel.Get()) panel->SetActive(false);
    StaticVariables::mPopUpState = before_;
}

namespace escape_key {

namespace {

bool Press(std::string_view button) {
    // False when the page has no such button, which Handle reports as Action::None.
    return engine::ui::FindButton(button) && engine::ui::PressButton(button);
}

}  // namespace

Action Handle() {
    if (QuitConfirmation* quit = QuitConfirmation::Instance.Get(); quit && quit->IsShown()) {
        quit->OnAnswer("no");
        return Action::KeepPlaying;
    }
    InGameUIManager* hud = InGameUIManager::Instance.Get();
    switch (StaticVariables::mPopUpState) {
        case ePOPUP_STATE::InGame:
            if (!hud) return Action::None;
            hud->OnButtonClick("Pause");
            return Action::Pause;
        case ePOPUP_STATE::Pause:
            if (!hud) return Action::None;
            hud->OnButtonClick("Resume");
            return Action::Resume;
        case ePOPUP_STATE::Menu:
            if (QuitConfirmation* quit = QuitConfirmation::Instance.Get()) {
                quit->Show();
                return Action::AskQuit;
            }
            return Action::None;
        case ePOPUP_STATE::LevelSelection:
        case ePOPUP_STATE::GunSelection:
        case ePOPUP_STATE::Shop:
        case ePOPUP_STATE::Settings:
            return Press("Back") ? Action::Back : Action::None;
        case ePOPUP_STATE::HealthPurchase:
        case ePOPUP_STATE::DailyBonus:
        case ePOPUP_STATE::FreeCash:
        case ePOPUP_STATE::FirstTimePopUp:
            return Press("Close") ? Action::Close : Action::None;
        default:
            return Action::None;
    }
}

}  // namespace escape_key
