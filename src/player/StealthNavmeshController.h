// Moves the stealth player from hiding spot to hiding spot on the player's taps.
// Only the first hiding spot the mission layout gives it is here yet.
#pragma once

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

// Taps, the agent and arrival arrive with the stealth-missions feature.
class StealthNavmeshController : public engine::Component {
    HC_COMPONENT(StealthNavmeshController, engine::Component)
public:
    engine::Handle<engine::GameObject> _firstPosition;  // the first hiding spot
};
