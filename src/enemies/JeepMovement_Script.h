// A road vehicle (truck, jeep, jeep with gunner, train jeep): drives its route of points on the
// navigation mesh, parks at the end turned as the last point, and is destroyed once, by a
// rocket's blast or by its gunner's death: wheels thrown off, the wreck dropped and burning, one
// explosion, its score and its place in the wave given up.
#pragma once

#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"
#include "player/BlastTarget.h"

class JeepMovement_Script : public engine::Component, public IBlastTarget {
    HC_COMPONENT(JeepMovement_Script, engine::Component)
public:
    // Points for a destroyed vehicle, whoever destroyed it.
    static constexpr int kScore = 150;
    // A route point counts as reached this near; the last one starts the parking turn this near.
    static constexpr float kReachDistance = 1.0f;  // [Units: m]
    static constexpr float kParkDistance = 2.0f;   // [Units: m]
    // A train jeep heads this far ahead of its target point, by the train's speed, so it never
    // arrives and stops beside a train that is already gone. [Units: s]
    static constexpr float kPaceLookAhead = 1.0f;
    // ... and drives at the train's speed plus its lag behind the target point over this. [Units:
    // s]
    static constexpr float kPaceCatchUp = 2.0f;
    // ... and is given a new destination once the last one is this far off. [Units: m]
    static constexpr float kPaceRepath = 1.0f;
    // The wave lets the wreck go after this long, and the wreck and its explosion go after
    // kWreckSeconds. [Units: s]
    static constexpr float kLeaveWaveSeconds = 1.5f;
    static constexpr float kWreckSeconds = 2.0f;

    engine::Handle<engine::NavMeshAgent> agent;
    float MfSpeed = 6.0f;  // the agent's speed, set when the vehicle wakes [Units: m/s]
    std::vector<engine::Handle<engine::GameObject>> m_TargetList;  // the route
    engine::Handle<engine::GameObject> m_Target;                   // the route's last point
    int reachedPoint = 1;       // the next route point to head for
    float f_StartDelay = 1.0f;  // seconds before it drives off (the spawn entry's delay)
    bool mbAlive = false;
    bool isMovementStarted = false;
    bool isTrainScene = false;  // in a train scene it heads straight for the last point
    // The wheels: turned by the distance driven, thrown off at the explosion.
    std::vector<engine::Handle<engine::GameObject>> Tyre;
    float wheelRadius = 0.4f;                          // [Units: m] [Limit: > 0]
    engine::Handle<engine::GameObject> Explosionprfb;  // template
    engine::Handle<engine::GameObject> Expl;           // the explosion made from it
    // What the fire leaves of the paint: each colour of the vehicle's models is multiplied by it.
    float wreckShade = 0.28f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The vehicle's destruction; runs once (later calls do nothing).
    virtual void DestroyingJeep();
    // A rocket's blast destroys the vehicle, and a vehicle destroyed by the player's rocket is a
    // kill of his, like a soldier the blast reaches.
    void OnRocketBlast() override;

    // Waits the start delay, then heads for route point 0.
    engine::Routine StartRoutine();
    // Delayed call: the wreck no longer holds the wave.
    void LeaveWave();

private:
    void Drive();
    // A train jeep: heads ahead of its target point at the train's pace. [Units: m]
    void KeepPace(engine::NavMeshAgent& a, engine::Vec3 target);
    void ThrowWheels();
    void Char();
};
