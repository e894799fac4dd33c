// The stealth mission's destination trigger: the player who enters it wins the mission, at once
// or after two seconds at the keyboard (the hacking scene).
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/Routine.h"

namespace engine {
class Collider;
}

class StealthDestinationReached : public engine::Component {
    HC_COMPONENT(StealthDestinationReached, engine::Component)
public:
    static constexpr float kHackingSeconds = 2.0f;

    bool mb_isShowCinematics = false;  // play the hacking scene
    float mf_yAxis = 0.0f;             // heading of the typing pose [Units: degrees]
    bool _isComplete = false;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine CompleteAfterHacking();
};
