// Moves the assault player from cover point to cover point along the navigation mesh: the run,
// the arrival (only once the agent has come to rest) and the settling into cover.
#pragma once

#include <cstdint>

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Routine.h"

class PlayerBehaviour;

class PlayerNavmeshController : public engine::Component {
    HC_COMPONENT(PlayerNavmeshController, engine::Component)
public:
    engine::Handle<engine::NavMeshAgent> agent;            // none in train missions
    engine::Handle<PlayerBehaviour> script_playerBehaviour;  // the player; found on the first frame
    engine::Handle<engine::GameObject> _targetPosi;  // the cover point to reach
    bool _isNextPosition = false;                    // a move to the next point was requested
    bool _isReached = false;                         // settled at the target
    bool _isFirstPosition = false;  // the run from the create point to the first cover
    bool _isStartUpdate = false;    // arrival checks run
    // The move request this controller started itself (0: none). The layout usually starts
    // MoveToNextPosition on its own object, which then owns it.
    std::uint32_t MoveToNextRoutine = 0;

    void Start() override;
    void Update() override;

    // Sends the agent to the target and restarts the arrival checks.
    void SetTransitionPoint(engine::Handle<engine::GameObject> target);
    // The player has left cover: run to the stored target.
    void CallSetTransitionPoint();
    // Requests the move to the next point.
    virtual void ChangePositionIndex();
    // After `delay` seconds, carries out a requested move: the player leaves cover. Whoever
    // starts this routine may outlive the controller, so it checks it still exists.
    virtual engine::Routine MoveToNextPosition(float delay);
    // Starts MoveToNextPosition on this controller and remembers it.
    void StartMoveToNextPosition(float delay);
    // Stops the run (the player died); the train carries its player, so nothing to stop there.
    void StopNavemeshMovement();

private:
    bool IsTrainMission() const;
    PlayerBehaviour* Player();
};
