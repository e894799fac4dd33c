// Escape on a desktop, the back key on a phone: what a player expects of it on each screen.
// In a mission it pauses (and resumes from the pause page); on a menu page it goes back; on
// the main menu it asks before leaving the game. It never quits outright.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "state/StaticVariables.h"

namespace escape_key {

enum class Action { None, Pause, Resume, Back, Close, AskQuit, KeepPlaying };

// Acts for the current screen state; returns what it did.
Action Handle();

}  // namespace escape_key

// The main menu's "leave the game?" pop-up: Escape there opens it; its buttons answer.
class QuitConfirmation : public engine::Component {
    HC_COMPONENT(QuitConfirmation, engine::Component)
public:
    static inline engine::Handle<QuitConfirmation> Instance;

    engine::Handle<engine::GameObject> obj_Panel;

    void Awake() override;
    void OnDisable() override;

    bool IsShown() const;
    void Show();
    // "yes" quits the game; anything else closes the pop-up and gives the menu back.
    void OnAnswer(std::string answer);

private:
    ePOPUP_STATE before_ = ePOPUP_STATE::Menu;
};
