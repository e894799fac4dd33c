// An escort of the escorted target: walks once to its end position beside the route and stands
// guard; alerted, it fires at the player. Only a sniper's round kills it.
#pragma once

#include <cstdint>

#include "enemies/AI_ActionsScript.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"

class BossGuardScript;

class AI_BodyguardScript : public AI_ActionsScript {
    HC_COMPONENT(AI_BodyguardScript, AI_ActionsScript)
public:
    static constexpr float kArrival = 0.5f;        // [Units: m]
    static constexpr float kBulletImpulse = 0.1f;  // [Units: N·s]
    // How long a round flies: at the push above (40 m/s) about 60 m. [Units: s]
    static constexpr float kBulletLife = 1.5f;
    static constexpr float kSideStep = 1.0f;        // beside its end position [Units: m]

    bool SideLeft = false;
    engine::Handle<engine::GameObject> StartPOs;
    engine::Handle<engine::GameObject> EndPOs;
    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> myAnimator;
    engine::Handle<BossGuardScript> _goBoss;
    engine::Handle<engine::GameObject> BulletPosition;  // the muzzle
    engine::Handle<engine::GameObject> NewBullet;
    engine::Handle<engine::GameObject> bulletShot;
    bool mbStart = false;   // set by the target: start walking
    bool _isFollow = false;  // has started
    bool _isDead = false;
    bool mbReached = true;   // arrival latch (nothing to arrive at before the walk)
    bool mbAlertAI = false;  // alerted and firing
    std::int32_t miBulletNo = 0;

    void OnEnable() override;
    void Start() override;
    void Update() override;

    void AlertFuction(bool Alert);
    // Whether `obj` stands within a metre of this escort's start position.
    bool CheckingDistance(const engine::GameObject* obj) const;
    // The firing event of the fire animation.
    void ShootPLAyer();
    void DeathAnimation() override;
    // A round on its head: only a sniper's counts, as on its body.
    void HeadShotFunction();
};
