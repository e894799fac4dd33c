// The escorted target: walks its route point by point while four escorts take positions along
// it; an escort's death sends it running for the route's end, and only a sniper's round kills it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

class BossGuardScript : public engine::Component {
    HC_COMPONENT(BossGuardScript, engine::Component)
public:
    static constexpr float kArrival = 0.5f;       // [Units: m]
    static constexpr float kEscortStart = 1.0f;   // an escort starting here starts walking [m]
    static constexpr float kAlertReach = 3.5f;    // escorts this near see the target fall [m]
    static constexpr float kRunSpeed = 5.0f;      // [Units: m/s]

    std::vector<engine::Handle<engine::GameObject>> _myPath;  // the route
    std::vector<engine::Handle<engine::GameObject>>
        myGuards;  // the four escorts, in creation order
    engine::Handle<engine::Animator> Myanimator;
    engine::Handle<engine::NavMeshAgent> agent;
    float fDelayToStart = 5.0f;
    bool mbalive = true;
    bool MbMove = false;  // arrived: the next step may pick the next point
    std::int32_t miNextPoint = 0;

    void OnEnable() override;
    void Update() override;

    engine::Routine RouteRoutine(float delay);
    // A sniper's round on the target.
    void DeathAnimation();
    // A round on its head: only a sniper's counts, as on its body.
    void HeadShotFunction();
    // An escort died: run for the route's end, every escort opens fire.
    void AlertALLAI();

    bool Running() const { return running_; }

private:
    void NextPoint();
    void StartEscorts();
    engine::Routine LeaveWave();
    bool running_ = false;
};
