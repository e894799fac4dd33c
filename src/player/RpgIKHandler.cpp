// The rocket rig's poses, IK pass and reload.
#include "player/RpgIKHandler.h"

#include "engine/runtime/Log.h"
#include "player/HeavyRig.h"
#include "player/PlayerLinks.h"
#include "state/StaticVariables.h"

// The operation names are also what Invoke uses: ReloadGun schedules "ReloadComplete" as a string,
// so renaming one means renaming both.
HC_DEFINE_COMPONENT(RpgIKHandler) {
    t.field("anim_Character", &RpgIKHandler::anim_Character);
    t.field("mt_gun", &RpgIKHandler::mt_gun);
    t.field("legftHandIK", &RpgIKHandler::legftHandIK);
    t.field("rightHandIK", &RpgIKHandler::rightHandIK);
    t.field("lookPointIK", &RpgIKHandler::lookPointIK);
    t.field("_isHandIK", &RpgIKHandler::_isHandIK);
    t.field("_isLookIK", &RpgIKHandler::_isLookIK);
    t.field("lookIKweight", &RpgIKHandler::lookIKweight);
    t.field("headIKWeight", &RpgIKHandler::headIKWeight);
    t.field("clampIkweight", &RpgIKHandler::clampIkweight);
    t.field("leftHandIKweight", &RpgIKHandler::leftHandIKweight);
    t.field("rightHandIKweight", &RpgIKHandler::rightHandIKweight);
    t.field("mg_missile", &RpgIKHandler::mg_missile);
    t.field("reloadTime", &RpgIKHandler::reloadTime);
    t.field("mv_gunCrouchVector", &RpgIKHandler::mv_gunCrouchVector);
    t.field("mq_gunCrouchRot", &RpgIKHandler::mq_gunCrouchRot);
    t.field("mv_gunReloadVector", &RpgIKHandler::mv_gunReloadVector);
    t.field("mq_gunReloadRot", &RpgIKHandler::mq_gunReloadRot);
    t.op("ShootRPG", &RpgIKHandler::ShootRPG);
    t.op("ReloadGun", &RpgIKHandler::ReloadGun);
    t.op("ReloadComplete", &RpgIKHandler::ReloadComplete);
    t.op("GoCrouch", &RpgIKHandler::GoCrouch);
    t.op("HandIkWeight", &RpgIKHandler::HandIkWeight);
    t.op("IKWeightLerp", &RpgIKHandler::IKWeightLerp);
    t.op("ReadyForInpurFromUser", &RpgIKHandler::ReadyForInpurFromUser);
}

void RpgIKHandler::OnEnable() {
    if (!anim_Character) anim_Character = gameObject().GetComponent<engine::Animator>();
    StaticVariables::sv_breloadingGun = false;
    rightHandIKweight = 1.0f;
    // Input is closed before GoCrouch because the hand tween started there is what opens it again.
    // In the reverse order an early tween step could be overridden and input left shut until the
    // next one.
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    if (!mt_gun)
        engine::LogError("RpgIKHandler on '{}': no launcher (mt_gun) to pose", gameObject().name());
    GoCrouch();
}

// The stored speed for the selected launcher and its upgrade level replaces whatever reloadTime
// the scene file held.
void RpgIKHandler::Start() {
    reloadTime = heavy_rig::StoredReloadSpeed(StaticVariables::iSelectedRPGGun(),
                                              StaticVariables::RPG_Upgrade_Reloadtime);
    if (StaticVariables::mGunSelectedState != eLEVEL_GUN_STATE::RPG)
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::RPG;
    heavy_rig::TakeAnchorsFromManager(*this, legftHandIK, rightHandIK, &mg_missile);
}

// The rest pose that enabling, recoil and reload all return to. The left hand's weight restarts
// from 0 with it and is full after 0.5 s, while the launcher still has half of its 1 s move to go.
void RpgIKHandler::GoCrouch() {
    HandIkWeight();
    heavy_rig::TweenPose(mt_gun.Get(), mv_gunCrouchVector, mq_gunCrouchRot, kPoseSeconds, 0.0f, {});
}

void RpgIKHandler::HandIkWeight() {
    // A tween still running would write leftHandIKweight alongside the new one, and the hand would
    // jump between the two values.
    if (handTween_ != 0) engine::Tween::Stop(handTween_);
    engine::TweenParams p;
    p.time = kHandRaiseSeconds;
    // The callback holds a handle rather than `this`, so a step that arrives after the component
    // is gone does nothing.
    engine::Handle<RpgIKHandler> self = this;
    handTween_ = engine::Tween::ValueTo(gameObject(), 0.0f, 1.0f, p, [self](float v) {
        if (RpgIKHandler* s = self.Get()) s->IKWeightLerp(v);
    });
}

// Input opens on the first step of the tween, not when the hand has arrived; later steps find it
// open already.
void RpgIKHandler::IKWeightLerp(float value) {
    leftHandIKweight = value;
    ReadyForInpurFromUser();
}

void RpgIKHandler::ReadyForInpurFromUser() {
    // Only Input_Stop is lifted. Other player states stay as they are, so the hand tween cannot
    // override them.
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop)
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
}

void RpgIKHandler::OnAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim_Character.Get();
    if (!a) return;
    if (_isHandIK) {
        // Weights and targets are set anew on each pass, so the hands follow the anchors as the
        // launcher tween moves them. A missing anchor skips that hand alone.
        auto goal = [a](engine::AvatarIKGoal g, engine::GameObject* target, float w) {
            if (!target) return;
            a->SetIKPositionWeight(g, w);
            a->SetIKRotationWeight(g, w);
            a->SetIKPosition(g, target->transform().position());
            a->SetIKRotation(g, target->transform().rotation());
        };
        // The right hand keeps the full weight set in OnEnable; the left one varies, since it lets
        // go for the reload.
        goal(engine::AvatarIKGoal::RightHand, rightHandIK.Get(), rightHandIKweight);
        goal(engine::AvatarIKGoal::LeftHand, legftHandIK.Get(), leftHandIKweight);
    }
    if (_isLookIK) {
        if (engine::GameObject* look = lookPointIK.Get()) {
            // The two zeros keep the body and the eyes out of the look, so the head alone turns
            // toward the point.
            a->SetLookAtWeight(lookIKweight, 0.0f, headIKWeight, 0.0f, clampIkweight);
            a->SetLookAtPosition(look->transform().position());
        }
    }
}

// Only the launcher's pose is handled here. The kick takes 0.25 s and its completion starts the 1
// s return, so the launcher is at rest about 1.25 s after the shot.
void RpgIKHandler::ShootRPG() {
    engine::Handle<RpgIKHandler> self = this;
    heavy_rig::TweenPose(mt_gun.Get(), kRecoilPosition, kRecoilRotation, kRecoilSeconds, 0.0f,
                         [self] {
                             if (RpgIKHandler* s = self.Get()) s->GoCrouch();
                         });
}

void RpgIKHandler::ReloadGun() {
    // The left hand is released at once, without a tween, so that the reload clip can move it
    // freely.
    leftHandIKweight = 0.0f;
    StaticVariables::sv_breloadingGun = true;
    heavy_rig::TweenPose(mt_gun.Get(), mv_gunReloadVector, mq_gunReloadRot, kPoseSeconds, 0.0f, {});
    const bool clip = heavy_rig::StartReloadClip(*this, anim_Character.Get(), reloadTime);
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    player_links::OnReloadStart();
    // With no clip running there is no animation to signal the end, so a timer calls
    // ReloadComplete instead; otherwise sv_breloadingGun would stay set and input closed.
    if (!clip) Invoke("ReloadComplete", heavy_rig::ReloadWithoutClipSeconds(reloadTime));
}

// Reached from the clip or from the timer. Input is not reopened here directly: that happens
// through the hand tween, which also brings the left hand back to the launcher.
void RpgIKHandler::ReloadComplete() {
    if (engine::GameObject* tube = mg_missile.Get()) tube->SetActive(true);
    StaticVariables::sv_breloadingGun = false;
    GoCrouch();
    HandIkWeight();
    player_links::OnReloadEnd();
}
