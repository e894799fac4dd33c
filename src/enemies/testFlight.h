// The boss helicopter: flies its route of waypoints, then hovers facing the player, firing.
// Only what the enemy factory configures is here yet.
#pragma once

#include <vector>

#include "enemies/AI_ActionsScript.h"

// The flight legs, hovering, firing and breaking guns arrive with the helicopter feature.
class testFlight : public AI_ActionsScript {
    HC_COMPONENT(testFlight, AI_ActionsScript)
public:
    std::vector<engine::Handle<engine::GameObject>> FLightPath;
    float mfLifeTIme = 500.0f;  // maximum life
    float mfCurrrentLife = 0.0f;
    // The guns still mounted (their own objects); it falls when the last one breaks.
    std::vector<engine::Handle<engine::GameObject>> GunPointList;

    // The route routine. The factory starts and owns it, so it checks the helicopter still
    // exists after every wait; the flight legs themselves arrive with the helicopter feature.
    virtual engine::Routine NextPontCheck(float delay);
};
