// Moves the stealth player from hiding spot to hiding spot: a tap on a move marker sends him
// there along the navigation mesh, and his arrival crouches him at the new spot.
#pragma once

#include "engine/nav/NavMeshAgent.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Math.h"

class StealthAnimationHandler;

class StealthNavmeshController : public engine::Component {
    HC_COMPONENT(StealthNavmeshController, engine::Component)
public:
    // What a tap must hit to send the player off.
    static constexpr const char* kMarkerTag = "TargetPosition";

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::GameObject> _firstPosition;  // the first hiding spot (the layout's)
    engine::Handle<StealthAnimationHandler> mscript_stealthAnimationHandler;
    bool mb_isDestination = false;
    // Where the character turns to on arrival (optional).
    engine::Handle<engine::GameObject> mt_goPoint;
    bool _lastPoint = false;  // the destination trigger was entered

    void Start() override;
    void Update() override;

    void SetTransitionPoint(engine::Vec3 target);
    void StopNavmeshMovement();
    void DeathButtonCall();

    // The marker a tap at `screenPoint` (pixels from the bottom left) falls on, or null: the
    // first thing tagged "TargetPosition" along the camera's ray before any solid obstacle.
    static engine::GameObject* MarkerUnder(engine::Vec2 screenPoint);

private:
    void CheckArrival();
    bool stopped_ = false;  // the run was stopped (death): play resuming must not restart it
};
