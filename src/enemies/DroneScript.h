// The drone: waits out its entry's delay, flies a curved path to its hover point, hovers there
// drifting and banking, and fires paired bullets in bursts; a rocket brings it down at once.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/AI_ActionsScript.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/AnimationCurve.h"
#include "player/BlastTarget.h"

class DroneScript : public AI_ActionsScript, public IBlastTarget {
    HC_COMPONENT(DroneScript, AI_ActionsScript)
public:
    // Nearer than this to its end point the drone hovers. [Units: m]
    static constexpr float kArrivalDistance = 2.0f;
    // Past this share of the path the drone slows to half speed and turns to the player.
    static constexpr float kFinalStretch = 0.9f;
    // How fast it turns towards the player, as a share of the way per second.
    static constexpr float kTurnRate = 10.0f;
    // Each drift of the hover takes this long. [Units: s]
    static constexpr float kDriftSeconds = 4.0f;
    static constexpr float kBulletLife = 1.0f;  // [Units: s]
    static constexpr float kFlashLife = 0.3f;   // [Units: s]
    static constexpr int kBulletHitValue = 5;
    // Score per level of the drone.
    static constexpr int kScorePerLevel = 90;

    engine::Handle<engine::GameObject> mtStartPos;  // the create point (set by the factory)
    engine::Handle<engine::GameObject> mtEndpos;    // the hover point
    float mfTime = 0.0f;      // path parameter, 0 to 1
    float mfSpeedVal = 0.2f;  // path parameter gained per second
    // Curve 0 is added to the path's y and z, curve 1 taken from its x.
    std::vector<engine::AnimationCurve> MyPathCurve;
    engine::Vec3 mvCurrentPos{0.0f};  // the last path position
    engine::Vec3 mvTempos{0.0f};      // the hover centre
    bool mbAlive = true;
    bool mb_StartMove = false;  // the spawn entry's delay has passed
    bool MbReached = false;     // hovering
    bool mbshoot = false;       // the firing window is open (the hover toggles it)
    engine::Handle<engine::Rigidbody> DroneRB;  // kinematic while it flies, released as it falls
    float mfLifeTIme = 0.0f;  // maximum life (level x 100 from the factory; 0 once dead)
    float mfCurrrentLife = 0.0f;
    // Pieces with bodies of their own, thrown apart at the fall.
    std::vector<engine::Handle<engine::GameObject>> DroneParts;
    engine::Handle<engine::ParticleSystem> mpart_droneOnFire;
    float Delay = 1.0f;  // the first hover period; later 1 or 2 s [Units: s]
    std::int32_t miBulletNo = 0;  // firing ticks
    engine::Handle<engine::GameObject> NewBullet1, NewBullet2, Flash1, Flash2;  // the last pair
    engine::Handle<engine::GameObject> Explosion;  // the explosion of the fall

    void OnEnable() override;
    void Start() override;
    // The path and the arrival, after every frame's updates, only in play once started.
    void LateUpdate() override;

    // The start routine: the factory owns it, so it checks the drone still exists after waiting.
    virtual engine::Routine DelayOnAlert(float _delay);
    void OnUpdateHealthCount() override;
    // The fall; only while alive, so a rocket after the fatal bullet does nothing.
    void DeathAnimation() override;
    engine::Routine ShootingFreaquency(float delay) override;
    void TriggerPress() override { DeathAnimation(); }
    // A rocket's blast brings the drone down at once.
    void OnRocketBlast() override { DeathAnimation(); }
    // Each pass waits the hover period, flips the firing window and drifts.
    engine::Routine HoverRoutine();
    // ---- delayed calls of the fall ----
    void Blast();
    void LeaveWave();

    // Where the path puts the drone at parameter `t`.
    engine::Vec3 PathPoint(float t) const;

private:
    void TurnTowardsTarget(float share);
    void FirePair();
    void ShowLife(float fraction);
};
