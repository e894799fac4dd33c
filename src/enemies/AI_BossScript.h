// The human boss: a heavy gunner wandering between random points of its route, walking five
// to seven seconds, then standing to fire a four-second burst; and its hand IK on the gun.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/AI_ActionsScript.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"

class AI_BossScript : public AI_ActionsScript {
    HC_COMPONENT(AI_BossScript, AI_ActionsScript)
public:
    static constexpr int kScore = 15000;
    static constexpr int kBulletHitValue = 3;  // against covers and the friend
    static constexpr float kChainInterval = 0.1f;  // [Units: s]
    static constexpr float kBurst = 4.0f;          // [Units: s]
    // Each arrival starts one more firing chain; past this many its fire stops growing.
    static constexpr int kMaxChains = 2;

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> myanimator;
    std::vector<engine::Handle<engine::GameObject>> BossPath;
    float fDelayToStart = 5.0f;
    float mfLifeTIme = 500.0f;  // maximum life (level x 500 from the factory)
    float mfCurrrentLife = 0.0f;
    float PlayerSpeed = 0.65f;  // walking speed while the game runs
    bool mbreached = false;
    bool mbShoot = false;  // the firing phase
    bool posLock = true;   // walking (true) or firing and turning to the player (false)
    bool mbAlive = true;
    engine::Handle<engine::GameObject> NewBullet;  // the last bullet fired
    engine::Handle<engine::GameObject> bulletShot;  // the last flash
    engine::Handle<engine::AudioSource> stepSound;  // played by the walk's footfalls

    void OnEnable() override;
    void Start() override;
    void Update() override;

    engine::Routine RouteRoutine(float delay);
    // Walk 5 to 7 whole seconds, then fire for four; `firstWait` before the first walk.
    engine::Routine FirePhase(float firstWait);
    engine::Routine ShootingFreaquency(float delay) override;

    void OnUpdateHealthCount() override;
    void DeathAnimation() override;
    // Hooks the hit animation may call: the boss stands while it plays.
    void HitAnimation();
    void ContinueAfterHit();
    // A footfall of the walk animation.
    void FootStep();

    int Chains() const { return chains_; }

private:
    void FireOnce();
    engine::Routine LeaveWave();
    int chains_ = 0;
    bool deathStarted_ = false;
};

// The boss's hands on its gun: both hands' goals follow the two targets in every IK pass.
class IK_BossHandler : public engine::Component {
    HC_COMPONENT(IK_BossHandler, engine::Component)
public:
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::GameObject> LeftHandIK;
    engine::Handle<engine::GameObject> RightHandIK;
    float mf_weight = 1.0f;
    float lookIKweight = 0.0f;
    float bodyIKweight = 0.0f;
    float headIKWeight = 0.0f;

    void OnEnable() override;
    void OnAnimatorIK(int layer) override;

private:
    engine::Handle<engine::GameObject> lookAt_;
};
