// The patrol guard: walks between two points and fires once it has seen its target.
// Only the patrol set-up the layout and the factory give it is here yet.
#pragma once

#include "enemies/AI_ActionsScript.h"

// Walking, the vision cone, alerts and death (with its removal from the lists) arrive with
// the patrol-guard feature.
class AI_PatrollingScript : public AI_ActionsScript {
    HC_COMPONENT(AI_PatrollingScript, AI_ActionsScript)
public:
    engine::Handle<engine::GameObject> mtStartPos;
    engine::Handle<engine::GameObject> mtEndPos;
    float mfPatrollingDelay = 0.0f;  // seconds between arrival checks
};
