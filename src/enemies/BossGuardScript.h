// The escorted target: walks its route while four escorts take positions along it.
// Only what the enemy factory configures is here yet.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

// Walking the route, starting the escorts, alerts and death arrive with the escorted-target
// feature.
class BossGuardScript : public engine::Component {
    HC_COMPONENT(BossGuardScript, engine::Component)
public:
    std::vector<engine::Handle<engine::GameObject>> _myPath;  // the route
    std::vector<engine::Handle<engine::GameObject>>
        myGuards;  // the four escorts, in creation order
    float fDelayToStart = 5.0f;
};
