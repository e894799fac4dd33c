// The robot boss: a walker whose two guns must be shot off before its body can be hurt.
// Only what the enemy factory configures is here yet.
#pragma once

#include <vector>

#include "enemies/AI_ActionsScript.h"

// Walking, the destructible guns, firing and the final blast arrive with the ground-boss feature.
class AI_RobotScript : public AI_ActionsScript {
    HC_COMPONENT(AI_RobotScript, AI_ActionsScript)
public:
    std::vector<engine::Handle<engine::GameObject>> RobotPath;
    float fDelayToStart = 5.0f;
    float mfLifeTIme = 0.0f;  // maximum life; the guns set the current life from it
    float mfCurrrentLife = 0.0f;
    // Muzzles of the guns still mounted; a gun that is shot off takes its muzzle with it.
    std::vector<engine::Handle<engine::GameObject>> GunPointList;
    // Damage effects shown where the left (gun 1) or right gun was shot off.
    engine::Handle<engine::GameObject> leftSideEffect;
    engine::Handle<engine::GameObject> RightSideEffect;
};
