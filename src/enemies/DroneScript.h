// The drone: flies a curved path to its hover point and fires paired bullets in bursts.
// Only what the enemy factory configures is here yet.
#pragma once

#include "enemies/AI_ActionsScript.h"
#include "player/BlastTarget.h"

// Flight, hovering, firing and the fall at death arrive with the drone feature.
class DroneScript : public AI_ActionsScript, public IBlastTarget {
    HC_COMPONENT(DroneScript, AI_ActionsScript)
public:
    // A rocket's blast brings the drone down at once.
    void OnRocketBlast() override { DeathAnimation(); }
    engine::Handle<engine::GameObject> mtStartPos;
    engine::Handle<engine::GameObject> mtEndpos;
    float mfLifeTIme = 0.0f;  // maximum life
    float mfCurrrentLife = 0.0f;
    bool mb_StartMove = false;  // the spawn entry's delay has passed

    // The start routine: the factory owns it, so it checks the drone still exists after waiting.
    virtual engine::Routine DelayOnAlert(float _delay);
};
