// One per scene, on the object named "PatrollingManager": links the patrol guards, so that a
// guard's death alerts the guards standing near it, who open fire once their bars have run out.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

class AI_PatrollingManager : public engine::Component {
    HC_COMPONENT(AI_PatrollingManager, engine::Component)
public:
    // The guards (tagged "AI", "AIPatrolling" in the name), collected once, 0.25 s after the
    // first frame: guards created later never take part in death alerts.
    std::vector<engine::Handle<engine::GameObject>> PatrolingLIst;
    float mfAlertRadius = 10.0f;  // [Units: m]
    engine::Handle<engine::GameObject> LastDiedObject;
    float mfDealyForDitect = 3.0f;  // from the death alert to the open fire [Units: s]

    void Start() override;
    void CollectGuards();
    // The death report of a guard: the guards within the radius become suspicious, then fire.
    void OnGuardDied(engine::GameObject& guard);
    // The guard leaves the list (at its death).
    void Forget(const engine::GameObject& guard);

private:
    engine::Routine OpenFire();
};
