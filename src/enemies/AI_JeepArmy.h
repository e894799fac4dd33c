// The gunner standing on a jeep: configured from the jeep-gunner difficulty by its level.
// The configuration is complete; aiming, firing and dying arrive with the vehicles feature.
#pragma once

#include "enemies/AI_ActionsScript.h"

class AI_JeepArmy : public AI_ActionsScript {
    HC_COMPONENT(AI_JeepArmy, AI_ActionsScript)
public:
    float mfLifeTIme = 0.0f;  // maximum life
    float mfCurrrentLife = 100.0f;

    // Called by the factory right after creation: N, spread and life from mi_AILevel, current
    // life at the maximum, and the level label.
    void SetAiConfigurationFunction();
};
