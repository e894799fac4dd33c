// A destructible gun on the robot boss or the boss helicopter: the player can shoot it off,
// and each gun holds a share of its owner's life.
#pragma once

#include <cstdint>

#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class AI_RobotScript;
class testFlight;

// Sits on the gun's collider object, anywhere below its owner. The robot's gun colliders are
// tagged "RobotGun", the helicopter's "ChopperGun"; the player's weapon calls the matching
// operation on the component of the collider it hit.
class AI_GunScripts : public engine::Component {
    HC_COMPONENT(AI_GunScripts, engine::Component)
public:
    engine::Handle<engine::GameObject> _goGun;  // the visible gun, hidden once shot off (robot)
    float LifeVal = 0.0f;                       // what the gun has left; only ever falls
    std::int32_t GunNo = 1;                     // robot: 1 the left gun, 2 the right gun
    engine::Handle<engine::GameObject> _goParticle;  // template: debris as it breaks
    engine::Handle<engine::GameObject> _goExlp;      // template: the explosion
    bool mbRobot = false;  // on the robot boss; false on the boss helicopter
    engine::Handle<engine::GameObject> goexplossion;  // the last explosion created
    engine::Handle<engine::GameObject> DeletedGun;    // kept for scene data; nothing reads it

    // Takes the gun's share of its owner's life (owners set their life before this runs).
    void Start() override;
    // One player bullet on a robot gun: the gun's life and, every time, the robot's.
    void RedusingGunLife();
    // One player bullet on a boss-helicopter gun: only the gun's life, until it breaks.
    void ChopperBossGunDIstroying();

    bool IsDestroyed() const { return destroyed_; }

private:
    AI_RobotScript* Robot() const;
    testFlight* Chopper() const;
    void BreakRobotGun(AI_RobotScript& robot);
    bool destroyed_ = false;
};
