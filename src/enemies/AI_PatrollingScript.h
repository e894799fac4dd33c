// The patrol guard: walks back and forth between two points, and fires once its vision cone has
// seen its target or a guard died near it. A head shot, a sniper's body hit or a rocket's blast
// kills it.
#pragma once

#include <cstdint>

#include "enemies/AI_ActionsScript.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "player/BlastTarget.h"

class AI_PatrollingManager;

class AI_PatrollingScript : public AI_ActionsScript, public IBlastTarget {
    HC_COMPONENT(AI_PatrollingScript, AI_ActionsScript)
public:
    // Arrival tests of the walk and of the walk/idle pose [Units: m].
    static constexpr float kLegDoneDistance = 0.1f;
    static constexpr float kStandingDistance = 0.3f;
    // Turn towards the aim point while alerted, per second of frame time.
    static constexpr float kFacingRate = 25.0f;
    static constexpr float kBulletImpulse = 0.05f;

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> Myanimator;
    bool MbAlert = false;      // alerted and firing
    bool mbNearAlert = false;  // a guard died nearby; the bar runs down
    engine::Handle<engine::GameObject> mtStartPos;
    engine::Handle<engine::GameObject> mtEndPos;
    float mfPatrollingDelay = 0.0f;  // seconds between arrival checks
    bool mbAlive = false;
    engine::Handle<engine::GameObject> _goEyeObj;  // the vision cone
    engine::Handle<AI_PatrollingManager> ParentScript;
    std::int32_t PosnO = 1;  // 1: the next leg goes to the end point, 2: to the start point
    // The walk/idle latch. Starts set: the guard stands at its start point until its first leg,
    // so the first departure shows the walk.
    bool MbReached = true;
    std::int32_t miBulletNo = 0;
    engine::Handle<engine::GameObject> BulletPosition;
    engine::Handle<engine::GameObject> NewBullet;
    engine::Handle<engine::GameObject> bulletShot;
    float mfDealyForDitect = 3.0f;  // run-down of the guard's bar after a nearby death [Units: s]
    float mfVal = 1.0f;             // the bar's value

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // Body hits of the assault weapon only count as hits: they do not hurt a guard.
    void OnUpdateHealthCount() override;
    void HeadShotFunction();
    // The sniper's body hit, and the end of a head shot.
    void DeathAnimation() override;
    // A rocket's blast that reaches him: a launcher covering a partner meets guards too.
    void OnRocketBlast() override;
    // The firing animation's event.
    void ShootPLAyer();

    // Used by the cone and the manager.
    void AlertFunction();
    void SetAlert();
    void FireFunction();
    void ShootMAkeFalse();
    void AlertTimerSet();
    void getvalFloat(float value) { mfVal = value; }
    // Two seconds after the death: off the factory's and the layout's lists.
    void destroyAfterDelay();

    // The point the guard walks to now: the end point on an odd leg, the start point on an even one.
    const engine::GameObject* CurrentLegTarget() const;
    // The agent's walking speed, which alerts set to 0 [Units: m/s].
    float WalkSpeed() const { return walkSpeed_; }

private:
    engine::Routine PatrolWalk(float startDelay);
    void SetAgentSpeed(float speed);
    void Trigger(std::string_view name);
    void SetAnimBool(std::string_view name, bool value);
    bool InPlay() const;

    float walkSpeed_ = 1.0f;
    bool deathStarted_ = false;
};
