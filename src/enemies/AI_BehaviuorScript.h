// The cover soldier: runs to its cover, then hides and fires from its posture until it dies.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/AI_ActionsScript.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/view/Figure.h"
#include "player/BlastTarget.h"

class IKHandler;

class AI_BehaviuorScript : public AI_ActionsScript, public IBlastTarget {
    HC_COMPONENT(AI_BehaviuorScript, AI_ActionsScript)
public:
    // The arrival test's reach: a soldier this near its cover point has arrived. [Units: m]
    static constexpr float kArrivalDistance = 0.5f;
    // Push given to each bullet, along the aim. [Units: N·s]
    static constexpr float kBulletImpulse = 0.1f;
    // Damage a bullet does to covers and the friend: 3 per level, at most 12.
    static int BulletHitValueForLevel(int level);

    engine::Handle<engine::NavMeshAgent> agent;
    bool MbReachedPOs = true;  // not running to cover: the arrival test is off
    engine::Handle<IKHandler> script_animIkHandler;
    engine::Handle<engine::GameObject> mt_playerCharacter;  // "PlayerLookAt"
    float mfShootingDelay = 0.0f;                           // seconds between firing cycles
    float mffire = 3.0f;      // seconds handed to the driver's fire window
    float mfLifeTIme = 0.0f;  // maximum life; 0 once dead
    float mfCurrrentLife = 0.0f;
    // Uniform colours, one picked for the body each time a soldier appears.
    std::vector<engine::Color> _BodyMaterial;
    engine::Handle<engine::GameObject> _bodyParts;         // the object carrying the body's figure
    engine::Handle<engine::Figure> _bodyColor;             // the figure that got the colour
    float animSpeed = 0.0f;                                // the agent's designer speed
    engine::Handle<engine::GameObject> obj_SoldierBullet;  // template of this soldier's bullet
    engine::Handle<engine::GameObject> BulletPosition;     // the muzzle
    engine::Handle<engine::GameObject> NewBullet;          // the last bullet fired
    engine::Handle<engine::GameObject> bulletShot;         // the last muzzle flash
    std::int32_t miBulletNo = 0;                           // firing events seen
    bool mbalive = true;

    void OnEnable() override;
    // Configures life, N and spread from mi_AILevel, which the factory sets before this runs.
    void Start() override;
    // Freezes with the game outside play; tests arrival at the cover while running.
    void Update() override;

    // The run to cover. The factory owns this routine, so it outlives the soldier and checks
    // after every wait that the soldier still exists.
    virtual engine::Routine DelayOnAlert(float _delay,
                                         engine::Handle<engine::GameObject> _targetPosi);
    void SetTransitionPoint(engine::GameObject* obj);

    // ---- hits, by name from the player's weapon ----
    void OnUpdateHealthCount() override;
    void HeadShotFunction();
    void DeathAnimation() override;
    // A rocket's blast kills a soldier who still has life, and that is a kill of the player's
    // (the launcher has no other way to score one); a dead one is not killed twice.
    void OnRocketBlast() override;

    // The firing event of the fire animation: a bullet on every N-th one.
    void ShootPLAyer();

    // ---- delayed calls ----
    void ResetValues();
    void InvokeDeath();
    void DelateObject();

    // Passes of the firing cycle: hide, pick the posture, open a fire window, wait.
    engine::Routine ShootingCycle();
    // The animator values of the current posture.
    void ApplyPosture();

private:
    void AddScore(int points) const;
    void ShowLife(float fraction);
    bool deathStarted_ = false;  // the death sequence runs once, however many hits follow
};
