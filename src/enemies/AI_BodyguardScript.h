// An escort of the escorted target: walks to its end position beside the route and stands guard.
// Only what the enemy factory configures is here yet.
#pragma once

#include "enemies/AI_ActionsScript.h"

// Walking, alerts, firing and death arrive with the escorted-target feature.
class AI_BodyguardScript : public AI_ActionsScript {
    HC_COMPONENT(AI_BodyguardScript, AI_ActionsScript)
public:
    bool SideLeft = false;
    engine::Handle<engine::GameObject> StartPOs;
    engine::Handle<engine::GameObject> EndPOs;
};
