// The human boss: a heavy gunner wandering its route between firing bursts.
// Only what the enemy factory configures is here yet.
#pragma once

#include <vector>

#include "enemies/AI_ActionsScript.h"

// Walking, bursts, hits and death arrive with the ground-boss feature.
class AI_BossScript : public AI_ActionsScript {
    HC_COMPONENT(AI_BossScript, AI_ActionsScript)
public:
    std::vector<engine::Handle<engine::GameObject>> BossPath;
    float fDelayToStart = 5.0f;
    float mfLifeTIme = 500.0f;  // maximum life
    float mfCurrrentLife = 0.0f;
};
