// The robot boss: a walker whose two guns must be shot off before its body can be hurt. It
// walks between random points of its route and fires from both guns while it stands.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/AI_ActionsScript.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/nav/NavMeshAgent.h"

class AI_RobotScript : public AI_ActionsScript {
    HC_COMPONENT(AI_RobotScript, AI_ActionsScript)
public:
    static constexpr int kScore = 3500;
    // Seconds between ticks of a firing chain.
    static constexpr float kChainInterval = 0.3f;
    // Each arrival at a route point starts one more firing chain; past this many the robot's
    // fire stops growing, so a long fight never turns into a wall of bullets.
    static constexpr int kMaxChains = 3;
    // The fixed spread of its guns. [Units: m]
    static constexpr float kSpread = 1.0f;
    // A round leaves this far in front of its muzzle, towards the player, clear of the hull.
    static constexpr float kMuzzleReach = 0.6f;  // [Units: m]

    engine::Handle<engine::NavMeshAgent> agent;
    engine::Handle<engine::Animator> anim_Character;
    std::vector<engine::Handle<engine::GameObject>> RobotPath;
    float fDelayToStart = 5.0f;
    float mfLifeTIme = 0.0f;  // maximum life; the guns set the current life from it
    float mfCurrrentLife = 0.0f;
    // Muzzles of the guns still mounted; a gun that is shot off takes its muzzle with it.
    std::vector<engine::Handle<engine::GameObject>> GunPointList;
    // Damage effects shown where the left (gun 1) or right gun was shot off.
    engine::Handle<engine::GameObject> leftSideEffect;
    engine::Handle<engine::GameObject> RightSideEffect;
    // The pieces thrown apart by the final blast.
    std::vector<engine::Handle<engine::GameObject>> RobotParts;
    // The legs, hung from their hips: swung in step with the distance walked.
    engine::Handle<engine::GameObject> LeftLeg;
    engine::Handle<engine::GameObject> RightLeg;
    static constexpr float kStride = 2.2f;     // one left and one right step [Units: m]
    static constexpr float kLegSwing = 16.0f;  // [Units: degrees]
    bool mbwalk = false;  // the walk pose is set
    bool mbIdle = false;  // the fire pose is set
    bool mbShoot = false;  // standing at a route point: the chains fire
    bool mbAlive = true;   // the agent may move (the final blast leaves it set)
    bool mbalive = true;   // false once destroyed
    std::int32_t miBulletNo = 0;  // firing ticks seen, for every N-th
    engine::Handle<engine::GameObject> _bulletSpark;  // template: the spark at a muzzle
    engine::Handle<engine::AudioSource> stepSound;  // played by the walk's footfalls

    void OnEnable() override;
    void Update() override;

    // The route routine: whenever it finds the robot at its destination it picks another
    // route point and starts one more firing chain.
    engine::Routine RouteRoutine(float delay);
    engine::Routine ShootingFreaquency(float delay) override;

    // A round on the body: nothing while a gun is left.
    void RobortLifeReduce();
    // Every round that counts against the robot: on its guns, or on its body once disarmed.
    void OnUpdateHealthCount() override;
    // The robot's destruction; does nothing while a gun is mounted, and runs once.
    void DestroyingGun();
    void TriggerPress() override;
    // A footfall of the walk animation.
    void FootStep();

    bool Armed() const { return !GunPointList.empty(); }
    int Chains() const { return chains_; }

private:
    void FireFromGuns();
    void SwingLegs(float speed, float dt);
    float stride_ = 0.0f;
    void Blast();
    void ShowLife();
    engine::Routine LeaveWave();
    int chains_ = 0;
    bool destroyed_ = false;
};
