// The sniper's rig: the stance, the rifle tweened between fixed poses in the hands, hand and
// look inverse kinematics, the reload clip at the rifle's speed, and input released once the
// rifle has settled.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Tween.h"

enum class eSTANCE_STATE : std::int32_t { None = 0, Crouch = 1, Prone = 2 };
// "None", "Crouch", "Prone"; "Unknown" for any other number. Data may name the stance.
std::string_view ToString(eSTANCE_STATE stance);

class SniperIKHandler : public engine::Component {
    HC_COMPONENT(SniperIKHandler, engine::Component)
public:
    static constexpr float kSettleSeconds = 1.0f;  // [Units: s]
    static constexpr float kCrouchDelay = 0.5f;    // [Units: s]
    static constexpr float kBackFromReloadSeconds = 0.25f;
    static constexpr float kHandRaiseSeconds = 0.5f;

    eSTANCE_STATE enum_stance = eSTANCE_STATE::None;
    engine::Handle<engine::Animator> anim_Character;
    engine::Handle<engine::GameObject> mt_gun;
    engine::Handle<engine::GameObject> legftHandIK, rightHandIK;
    engine::Handle<engine::GameObject> lookPointIK;
    bool _isHandIK = true;
    bool _isLookIK = true;
    float lookIKweight = 1.0f;
    float bodyIKweight = 0.6f;
    float headIKWeight = 0.4f;
    float clampIkweight = 0.5f;
    float leftHandIKweight = 0.0f;
    float rightHandIKweight = 0.0f;
    float reloadTime = 1.0f;  // playback speed of the reload clip
    engine::Vec3 mv_gunCrouchVector{0.213f, 0.05f, 0.226f};
    engine::Vec3 mq_gunCrouchRot{-19.062f, 30.773f, 15.966f};
    engine::Vec3 mv_gunProneVector{-0.033f, 0.26f, -0.113f};
    engine::Vec3 mq_gunPronehRot{-80.247f, 127.633f, -50.203f};
    engine::Vec3 mv_gunReloadVector{-0.034f, 0.128f, -0.027f};
    engine::Vec3 mq_gunReloadRot{-54.256f, 9.9f, 46.287f};

    void OnEnable() override;
    void Start() override;
    void OnAnimatorIK(int layer) override;

    // The stance of the spot the rig was copied to (a layout's own), once it has been enabled
    // with the template's: the rifle goes straight into the new stance's pose, as if the rig had
    // been enabled with it. None or the stance it already has change nothing.
    void TakeStance(eSTANCE_STATE stance);

    void ReloadGun();
    void ReloadComplete();
    void HandIkWeight();
    void IKWeightLerp(float value);
    void ReadyForInpurFromUser();

private:
    void GoProne();
    void GoCrouch();
    engine::TweenId handTween_ = 0;
};
