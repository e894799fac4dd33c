// A civilian wandering between the points of its area; never part of a wave.
// Only what the mission layout configures is here yet.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

// Wandering, fleeing and dying arrive with the civilians feature.
class AI_CivilianScript : public engine::Component {
    HC_COMPONENT(AI_CivilianScript, engine::Component)
public:
    std::vector<engine::Handle<engine::GameObject>> _Civilianpoint;  // the wander points
    bool mb_StartMove = false;                                       // the start delay has passed

    // The start routine; the layout starts and owns it, so it checks the civilian still exists.
    virtual engine::Routine DelayOnAlert(float _delay);
};
