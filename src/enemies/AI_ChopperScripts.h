// The gunner in a helicopter's door: fires at the player once the door is open, takes the
// player's rounds, and brings the helicopter down when it dies.
#pragma once

#include <cstdint>

#include "enemies/AI_ActionsScript.h"

class ChopperScript;
class IKHandler;

class AI_ChopperScripts : public AI_ActionsScript {
    HC_COMPONENT(AI_ChopperScripts, AI_ActionsScript)
public:
    // A dead gunner's object goes this long after its death. [Units: s]
    static constexpr float kRemoveDelay = 0.2f;
    // Its bullets are taken away this long after they leave the gun. [Units: s]
    static constexpr float kBulletLife = 1.0f;

    float mfShootingDelay = 0.0f;   // seconds between firing cycles (1 from the first frame)
    float mfLifeTIme = 0.0f;        // maximum life, from the difficulty class
    float mfCurrrentLife = 100.0f;  // current life: its own designer value, not the class's
    engine::Handle<engine::GameObject> mt_playerCharacter;  // "PlayerLookAt"
    engine::Handle<IKHandler> script_animIkHandler;
    float mffire = 3.0f;  // seconds handed to the driver's fire window
    std::int32_t miBulletNo = 0;  // firing events seen
    engine::Handle<engine::GameObject> BulletPosition;  // the muzzle
    engine::Handle<engine::GameObject> NewBullet;       // the last bullet fired
    engine::Handle<engine::GameObject> bulletShot;      // the last muzzle flash

    // Driver, aim target and the difficulty class's life, N and spread.
    void OnEnable() override;
    void Start() override;
    // The firing animation freezes outside play, as the soldiers' does.
    void Update() override;

    // The firing cycle, started by the helicopter on arrival.
    engine::Routine AIShootingFUnction();
    // The firing event of the fire animation: a bullet on every N-th one, door open.
    void ChopperShootPLAyer();
    void OnUpdateHealthCount() override;
    void DeathAnimation() override;
    // The helicopter fell another way (a rocket on the crew): the gunner dies with it.
    void DiesWithHelicopter();
    bool IsAlive() const { return !dead_; }

    // The helicopter it rides in: its parent's.
    ChopperScript* Helicopter() const;

private:
    void ShowLife(float fraction);
    void HideLifeBar();
    void FaceTarget();
    bool dead_ = false;
};
