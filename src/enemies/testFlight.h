// The boss helicopter: flies its route of waypoints, turns to face the player and hovers,
// firing all the while; only shooting off its guns brings it down.
#pragma once

#include <cstdint>
#include <vector>

#include "enemies/AI_ActionsScript.h"

class testFlight : public AI_ActionsScript {
    HC_COMPONENT(testFlight, AI_ActionsScript)
public:
    // Only every tenth tick of a firing routine fires.
    static constexpr int kTicksPerShot = 10;
    // A broken gun takes this share of the maximum life.
    static constexpr float kLifePerGun = 0.2f;
    // The final turn ends within this of facing the player; below the second it is locked.
    static constexpr float kTurnDone = 2.0f;    // [Units: degrees]
    static constexpr float kTurnLocked = 0.1f;  // [Units: degrees]
    // Rotor turn per frame. [Units: degrees per frame]
    static constexpr float kRotor1Step = 10.0f;
    static constexpr float kRotor2Step = 30.0f;
    // A bullet leaves this far in front of its gun, towards the player. [Units: m]
    static constexpr float kMuzzleReach = 1.0f;
    static constexpr int kScore = 7500;

    std::vector<engine::Handle<engine::GameObject>> FLightPath;  // the route (the factory's)
    std::int32_t miNextpoint = 0;  // the route point of the current leg
    bool mbReached = false;        // the current leg's tween has completed
    float mfmoveSpeed = 4.0f;      // seconds per leg
    bool mbMove = true;            // the route routine keeps requesting legs
    bool posLock = false;          // the final turn is complete
    engine::Vec3 mvTempos{0.0f};   // the hover centre
    float mfDelay = 3.0f;          // hover period [Units: s]
    // The guns still mounted (their own objects); it falls when the last one breaks. Filled
    // from GunPoint when enabled.
    std::vector<engine::Handle<engine::GameObject>> GunPointList;
    std::int32_t bulletNO = 0;  // firing ticks
    std::int32_t miGunNo = 0;   // the gun of the last bullet (index in GunPointList)
    engine::Handle<engine::GameObject> Rotor1;  // main rotor, local y
    engine::Handle<engine::GameObject> Rotor2;  // tail rotor, local x
    std::vector<engine::Handle<engine::GameObject>> ChopperParts;  // the wreck
    engine::Handle<engine::GameObject> BulletEXp;  // the last flash
    engine::Handle<engine::GameObject> Explosion;
    float mfLifeTIme = 500.0f;  // maximum life (level x 100 from the factory)
    float mfCurrrentLife = 0.0f;
    bool mbAlive = true;

    void OnEnable() override;
    void Start() override;
    // The final turn, the firing routine's restart when hovering, the rotors.
    void Update() override;

    // The route routine. The factory starts and owns it, so it checks the helicopter still
    // exists after every wait.
    virtual engine::Routine NextPontCheck(float delay);
    // A leg's tween has completed.
    void Setfinish();
    engine::Routine HoverRoutine();
    // One firing routine: a bullet every tenth tick, `delay` seconds a tick, while alive in play.
    engine::Routine ShootingFreaquency(float delay) override;
    // A gun broke (its AI_GunScripts calls this).
    void OnUpdateHealthCount() override;
    // The last gun broke.
    void DeathAnimation() override;
    // The firing routine the helicopter keeps a handle of; 0 when none.
    std::uint32_t FiringRoutine() const { return firing_; }

private:
    void FinalTurn();
    void FireOnce();
    engine::Routine Blast();
    std::uint32_t firing_ = 0;
    // The hover has begun: a route of one point stays on its last index, and the turn's end
    // must not start a hover and a firing routine in every frame after it.
    bool hovering_ = false;
    bool deathStarted_ = false;
};
