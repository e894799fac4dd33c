// The rocket launcher's rig: the crouch, recoil and reload poses of the launcher, hand and
// look inverse kinematics, the reload clip at the launcher's speed, and the tube's rocket
// shown again when the reload ends.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Tween.h"

class RpgIKHandler : public engine::Component {
    HC_COMPONENT(RpgIKHandler, engine::Component)
public:
    static constexpr float kPoseSeconds = 1.0f;     // [Units: s]
    static constexpr float kRecoilSeconds = 0.25f;  // [Units: s]
    static constexpr float kHandRaiseSeconds = 0.5f;
    static inline const engine::Vec3 kRecoilPosition{0.325f, 0.394f, 0.196f};
    static inline const engine::Vec3 kRecoilRotation{-33.965f, 20.612f, 19.832f};

    engine::Handle<engine::Animator> anim_Character;
    engine::Handle<engine::GameObject> mt_gun;
    engine::Handle<engine::GameObject> legftHandIK, rightHandIK;
    engine::Handle<engine::GameObject> lookPointIK;
    bool _isHandIK = true;
    bool _isLookIK = true;
    float lookIKweight = 1.0f;
    float headIKWeight = 0.4f;
    float clampIkweight = 0.5f;
    float leftHandIKweight = 0.0f;
    float rightHandIKweight = 0.0f;
    engine::Handle<engine::GameObject> mg_missile;  // the rocket shown in the tube
    float reloadTime = 1.0f;                        // playback speed of the reload clip
    engine::Vec3 mv_gunCrouchVector{0.328f, 0.438f, 0.235f};
    engine::Vec3 mq_gunCrouchRot{-31.989f, 24.028f, 19.958f};
    engine::Vec3 mv_gunReloadVector{0.391f, 0.274f, 0.205f};
    engine::Vec3 mq_gunReloadRot{-21.56f, -15.09f, 11.552f};

    void OnEnable() override;
    void Start() override;
    void OnAnimatorIK(int layer) override;

    void ShootRPG();
    void ReloadGun();
    void ReloadComplete();
    void GoCrouch();
    void HandIkWeight();
    void IKWeightLerp(float value);
    void ReadyForInpurFromUser();

private:
    engine::TweenId handTween_ = 0;
};
