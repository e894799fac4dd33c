// The assault hand rig: rifle in the hands by inverse kinematics, head and chest toward the
// aim while shooting, the reload animation, and the animation events that gate input and fire.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class PlayerIKHandler : public engine::Component {
    HC_COMPONENT(PlayerIKHandler, engine::Component)
public:
    engine::Handle<engine::Animator> anim_Character;
    bool _isHandIK = true;
    bool _isLookIK = true;
    engine::Handle<engine::GameObject> LookAtPosition;
    float lookIKweight = 1.0f;
    float bodyIKweight = 0.6f;
    float headIKWeight = 0.4f;
    float eyeIKweight = 0.0f;
    float clampIkweight = 0.5f;
    engine::Handle<engine::GameObject> leftIKhandOnIdle, leftIKhandOnShoot;
    engine::Handle<engine::GameObject> mt_gun, mt_rightHand, mt_rightGunPosi;
    float reloadTime = 1.0f;  // playback speed of the reload clip

    void Start() override;
    void OnAnimatorIK(int layer) override;

    void ReloadGun();
    // Animation events of the assault character's clips.
    void ReadyForInpurFromUser();
    void CoverToAimComplete();
    void AimToCoverComplete();
    void ReloadComplete();

    // Reload speed of assault rifle `gunNumber` (1-based) at reload upgrade `level`.
    static float AssaultReloadSpeed(int gunNumber, int level);
};
