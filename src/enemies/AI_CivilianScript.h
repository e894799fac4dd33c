// A civilian wandering between the points of its area; never part of a wave. One shot kills
// it and marks the mission as one in which a civilian was harmed (a star condition reads it).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"

enum class cType : std::int32_t { Walk = 0, Idle = 1, None = 2 };
std::string_view ToString(cType type);

class AI_CivilianScript : public engine::Component {
    HC_COMPONENT(AI_CivilianScript, engine::Component)
public:
    // Closer than this to its wander point, the civilian picks the next one. [Units: m]
    static constexpr float kReachedDistance = 0.2f;
    // A fleeing civilian within this of its destination stops and stands. [Units: m]
    static constexpr float kIdleDistance = 1.0f;
    // The body stays this long after death before it is taken away. [Units: s]
    static constexpr float kRemoveAfter = 1.0f;

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> Myanimator;
    std::vector<engine::Handle<engine::GameObject>> _Civilianpoint;  // the wander points
    std::int32_t Nextpoint = 0;            // index of the current wander point
    engine::Vec3 RandomDirection{0.0f};    // its position
    bool mbReached = false;                // a wander target is set and not yet reached
    bool mbAlert = false;                  // fleeing
    bool mbalive = false;
    bool idleState = false;
    bool mb_StartMove = false;  // the start delay has passed
    cType mYtype = cType::None;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // The start routine; the layout starts and owns it, so it checks the civilian still exists.
    virtual engine::Routine DelayOnAlert(float _delay);
    // Any hit kills a living civilian, once.
    void DeathAnimation();
    void OnUpdateHealthCount();
    // Makes the civilian flee to its current destination and stand there.
    void ShootingAlert(bool alert);

private:
    void WanderStep();
    void IdleStep();
};
