// The helicopter: flies from its create point to its hover point, opens its door and hovers
// while the gunner inside fires; it has no life of its own and comes down with its gunner.
#pragma once

#include <vector>

#include "enemies/AI_ActionsScript.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/runtime/AnimationCurve.h"
#include "player/BlastTarget.h"

class AI_ChopperScripts;

class ChopperScript : public AI_ActionsScript, public IBlastTarget {
    HC_COMPONENT(ChopperScript, AI_ActionsScript)
public:
    // Nearer than this to its end point the helicopter has arrived. [Units: m]
    static constexpr float kArrivalDistance = 2.0f;
    // Past this share of the flight the last stretch runs at half speed.
    static constexpr float kFinalStretch = 0.97f;
    // The door slides this far along its own z, in this long, before the gunner may fire.
    static constexpr float kDoorTravel = 2.0f;   // [Units: m]
    static constexpr float kDoorSeconds = 0.3f;  // [Units: s]
    // Rotor turn per frame, not per second: the blades are a blur at any frame rate.
    static constexpr float kMainRotorStep = 50.0f;  // [Units: degrees per frame]
    static constexpr float kTailRotorStep = 60.0f;
    // Hover periods after the first (the first is the designer's Delay). [Units: s]
    static constexpr float kHoverPeriod = 3.0f;
    static constexpr int kScore = 250;

    engine::Handle<engine::GameObject> mtStartPos;  // the create point (set by the factory)
    engine::Handle<engine::GameObject> mtEndpos;    // the hover point
    float mfTime = 0.0f;     // flight parameter, 0 to 1
    float mfSpeedVal = 0.1f;  // flight parameter gained per second
    // The first curve is added to the world z of the straight line along the flight.
    std::vector<engine::AnimationCurve> MyPathCurve;
    engine::Vec3 mvCurrentPos{0.0f};  // the last flight position
    engine::Vec3 mvTempos{0.0f};      // the hover centre
    bool mbAlive = true;
    bool MbReached = false;  // arrived and hovering
    // Hovering beside the running train, in its frame (mvTempos is then the train's).
    bool ridesTrain = false;
    bool mbshoot = false;    // the door is open: the gunner may fire
    engine::Handle<engine::GameObject> _goDoor;
    engine::Handle<engine::ParticleSystem> mpart_onFire;  // fire (and smoke) at the fall
    // The wreck's pieces, thrown apart at the fall; the explosion rides the second.
    std::vector<engine::Handle<engine::GameObject>> ChopperParts;
    float Delay = 3.0f;  // the first hover period [Units: s]
    engine::Handle<engine::GameObject> _goBlade;     // main rotor, turns about its y
    engine::Handle<engine::GameObject> _goBladeRev;  // tail rotor, turns about its x
    engine::Handle<engine::GameObject> Explosion;    // the explosion of the fall
    // The spawn entry's delay, kept as the entry gave it: the flight keeps its own designer
    // timing and the gunner takes its strength from its difficulty class, not from mi_AILevel.
    float fDelayToStart = 0.0f;

    void OnEnable() override;
    // The flight, after every frame's updates, only in play.
    void LateUpdate() override;

    // The fall: the gunner's death, a rocket's blast on the crew (by name, to the root) and
    // the test hook all end here; it runs once.
    void DeathAnimation() override;
    void TriggerPress() override { DeathAnimation(); }
    void OnRocketBlast() override { DeathAnimation(); }
    // The door has opened.
    void OnshootCommandFunction();
    // Repeats a drift around the hover centre every period while the helicopter flies.
    engine::Routine HoverRoutine();

    // The gunner: the first child.
    AI_ChopperScripts* Gunner() const;
    // Where the flight puts the helicopter at parameter `t` (the straight line plus the curve).
    engine::Vec3 FlightPoint(float t) const;

private:
    void Arrive();
    // Keeps its place beside the running train, swaying a little.
    void RideAlong();
    float rideTime_ = 0.0f;
    bool deathStarted_ = false;
    bool reportedNoRoute_ = false;
};
