// A road vehicle (truck, jeep, jeep with gunner, train jeep) driving its route of points.
// Only what the enemy factory configures is here yet.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Operation.h"
#include "player/BlastTarget.h"

// Driving, wheels and the explosion arrive with the vehicles feature.
class JeepMovement_Script : public engine::Component, public IBlastTarget {
    HC_COMPONENT(JeepMovement_Script, engine::Component)
public:
    // A rocket's blast destroys the vehicle (its "DestroyingJeep" operation, by name: a vehicle
    // kind without a wreck sequence is told once that it has none).
    void OnRocketBlast() override { engine::CallOperation(*this, "DestroyingJeep"); }
    std::vector<engine::Handle<engine::GameObject>> m_TargetList;  // the route
    float f_StartDelay = 1.0f;                                     // seconds before it drives off
};
