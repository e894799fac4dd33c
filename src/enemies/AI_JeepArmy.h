// The gunner standing on a jeep (the jeep's first child): configured from the jeep-gunner
// difficulty by its level, turns to the player, fires once the player has come within range and
// never stops while it lives; its death, however it comes, destroys its jeep.
#pragma once

#include <cstdint>

#include "enemies/AI_ActionsScript.h"

class IKHandler;

class AI_JeepArmy : public AI_ActionsScript {
    HC_COMPONENT(AI_JeepArmy, AI_ActionsScript)
public:
    // Push given to each bullet, along the aim. [Units: N·s]
    static constexpr float kBulletImpulse = 0.1f;
    // A muzzle flash lasts this long. [Units: s]
    static constexpr float kFlashSeconds = 0.3f;

    float mfShootingDelay = 0.0f;  // seconds to the next firing cycle
    float mfLifeTIme = 0.0f;       // maximum life
    float mfCurrrentLife = 100.0f;
    engine::Handle<engine::GameObject> mt_playerCharacter;  // "PlayerLookAt"
    engine::Handle<IKHandler> script_animIkHandler;
    float mffire = 3.0f;  // seconds handed to the driver's fire window
    // The player is seen (and fired at) once he comes this near. [Units: m]
    float PlayerShootingDistance = 60.0f;
    std::int32_t miBulletNo = 0;                        // firing events seen
    engine::Handle<engine::GameObject> BulletPosition;  // the muzzle
    engine::Handle<engine::GameObject> GunShotEffect;   // the last muzzle flash
    bool mbAmSeeing = false;                            // once seen, always seen
    bool StartShoot = false;                            // cleared when the jeep is destroyed

    void OnEnable() override;
    void Update() override;

    // Called by the factory right after creation: N, spread and life from mi_AILevel, current
    // life at the maximum, and the level label.
    void SetAiConfigurationFunction();

    // ---- hits, by name from the player's weapon ----
    void OnUpdateHealthCount() override;
    void HeadShotFunction();
    // The gunner dies (once) and takes its jeep with it.
    void DeathAnimation() override;

    // The firing event of the fire animation: a bullet on every N-th one.
    void ChopperShootPLAyer();
    // Passes of the firing cycle while the jeep stands and the gunner fights.
    engine::Routine FiringCycle();

private:
    // How fast the jeep he stands on goes (nothing once it is a wreck). [Units: m/s]
    engine::Vec3 CarrierVelocity() const;
    void AddScore(int points) const;
    void ShowLife(float fraction);
    bool dead_ = false;
};
