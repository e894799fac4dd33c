// The helicopter: flies to its hover point, opens its door and lets its gunner fire.
// Only what the enemy factory configures is here yet.
#pragma once

#include "enemies/AI_ActionsScript.h"

// Flight, hovering, the door and the crash arrive with the helicopter feature.
class ChopperScript : public AI_ActionsScript {
    HC_COMPONENT(ChopperScript, AI_ActionsScript)
public:
    engine::Handle<engine::GameObject> mtStartPos;
    engine::Handle<engine::GameObject> mtEndpos;
    // The spawn entry's delay, kept as the entry gave it: the flight keeps its own designer
    // timing and the gunner takes its strength from its difficulty class, not from mi_AILevel.
    float fDelayToStart = 0.0f;
};
