// A mission that cannot start (its scene has no layout for it, a template it needs is
// missing): instead of a grey screen, a message over the mission with one button back to
// the mission strip, and the lives its start took are given back.
#pragma once

#include <string>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/ui/Text.h"

class MissionStartRefusal : public engine::Component {
    HC_COMPONENT(MissionStartRefusal, engine::Component)
public:
    static inline engine::Handle<MissionStartRefusal> Instance;

    engine::Handle<engine::GameObject> obj_Panel;  // the message, hidden until needed
    engine::Handle<engine::ui::Text> txt_Reason;

    void Awake() override;
    void OnDisable() override;

    // Stops the mission with `reason`, told to the player; the caller logs the fault. Only the
    // first call acts, and only in a scene with the mission's screens.
    // True when the mission is (now or already) stopped.
    static bool Refuse(const std::string& reason);
    // The panel's button: back to the mission strip.
    void OnBackToMissions();

    bool refused = false;

private:
    void Show(const std::string& reason, int givenBack);
};
