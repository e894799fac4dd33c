// The friend of a protect mission, running from hiding spot to hiding spot while the player
// covers it: its navigation, the waits at the spots, its life, its death and its one second
// chance. On the friend's root, tagged "PlayerProtect".
#pragma once

#include <cstdint>
#include <vector>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class ProtectPlayerAnimationController;

class ProtectPlayerNavmeshHandler : public engine::Component {
    HC_COMPONENT(ProtectPlayerNavmeshHandler, engine::Component)
public:
    // The capsule while running, and crouched (and off) while hiding. [Units: m]
    static constexpr float kStandHeight = 1.8f, kStandCentre = 0.9f;
    static constexpr float kCrouchHeight = 1.07f, kCrouchCentre = 0.55f;
    // After the death animation, the mission fails this much later. [Units: s]
    static constexpr float kFailAfter = 2.0f;
    // The finish shot starts this long after the friend reached the last spot. [Units: s]
    static constexpr float kFinishShotAfter = 0.55f;
    static constexpr float kFullHealth = 100.0f;

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<ProtectPlayerAnimationController> script_ProtectPlayerAnimationController;
    std::vector<engine::Handle<engine::GameObject>> mt_RunToPositionArray;  // the last is the goal
    std::vector<float> mf_positionTime;  // seconds to wait at each spot [Units: s]
    std::int32_t mi_indexPosition = 0;
    float mf_health = kFullHealth;
    engine::Handle<engine::CapsuleCollider> mcapsule_Collider;
    bool mb_finishHack = false;  // the friend hacks at the last spot
    bool mb_goToLast = false;    // run straight to the last spot
    bool _isReached = false;
    bool _isFirstPosition = false;
    bool _isStartUpdate = false;
    bool _isNextPosition = false;
    bool _reachedLastPoint = false;
    bool mb_death = false;
    bool isdeathCalled = false;
    std::uint32_t MoveToNextRoutine = 0;  // the pending wait, 0 when none

    void OnEnable() override;
    void Start() override;
    void Update() override;

    // The wait at a spot, or with mb_goToLast the run to the last spot.
    virtual engine::Routine MoveToNextPosition(float delay);
    // An enemy bullet struck the friend.
    void DeductHealth(float value);
    // The answer to the second-chance offer made at the friend's death.
    void OnRetriveCallback(bool isRetrive);
    // The stand-up clip ended: off to the next spot.
    void RunToNextSpot();

    // The spot the friend runs to or waits at; null when the index is outside the spots.
    engine::GameObject* CurrentSpot() const;
    bool AtLastSpot() const;

private:
    void ArrivalCheck();
    void RetrieveCheck();
    void SetDestinationToCurrent();
    void StandCapsule();
    void CrouchCapsule();
    void ReportHealth() const;
    engine::Routine FailAfterDeath();
    engine::Routine FinishShotAfter(float delay);
    ProtectPlayerAnimationController* Animation() const;
};
