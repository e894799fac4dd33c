// The sniper rig's poses, IK pass and reload.
#include "player/SniperIKHandler.h"

#include "engine/runtime/Log.h"
#include "player/HeavyRig.h"
#include "player/PlayerLinks.h"
#include "state/StaticVariables.h"

// Poses the sniper rifle for the crouched and prone stances, steers the hands and head by inverse
// kinematics, and runs the reload. Taking a stance blocks input, drops the left hand's weight to
// zero and tweens the rifle into place; when that tween ends, a second one raises the hand and
// hands input back. A reload goes through the same chain on its way back to the stance. The
// weights the tweens write are read in the animator's IK pass, while the input state and reloading
// flag are statics shared with the rest of the game.
std::string_view ToString(eSTANCE_STATE stance) {
    switch (stance) {
        case eSTANCE_STATE::None:
            return "None";
        case eSTANCE_STATE::Crouch:
            return "Crouch";
        case eSTANCE_STATE::Prone:
            return "Prone";
    }
    return "Unknown";
}

HC_DEFINE_COMPONENT(SniperIKHandler) {
    t.field("enum_stance", &SniperIKHandler::enum_stance);
    t.field("anim_Character", &SniperIKHandler::anim_Character);
    t.field("mt_gun", &SniperIKHandler::mt_gun);
    t.field("legftHandIK", &SniperIKHandler::legftHandIK);
    t.field("rightHandIK", &SniperIKHandler::rightHandIK);
    t.field("lookPointIK", &SniperIKHandler::lookPointIK);
    t.field("_isHandIK", &SniperIKHandler::_isHandIK);
    t.field("_isLookIK", &SniperIKHandler::_isLookIK);
    t.field("lookIKweight", &SniperIKHandler::lookIKweight);
    t.field("bodyIKweight", &SniperIKHandler::bodyIKweight);
    t.field("headIKWeight", &SniperIKHandler::headIKWeight);
    t.field("clampIkweight", &SniperIKHandler::clampIkweight);
    t.field("leftHandIKweight", &SniperIKHandler::leftHandIKweight);
    t.field("rightHandIKweight", &SniperIKHandler::rightHandIKweight);
    t.field("reloadTime", &SniperIKHandler::reloadTime);
    t.field("mv_gunCrouchVector", &SniperIKHandler::mv_gunCrouchVector);
    t.field("mq_gunCrouchRot", &SniperIKHandler::mq_gunCrouchRot);
    t.field("mv_gunProneVector", &SniperIKHandler::mv_gunProneVector);
    t.field("mq_gunPronehRot", &SniperIKHandler::mq_gunPronehRot);
    t.field("mv_gunReloadVector", &SniperIKHandler::mv_gunReloadVector);
    t.field("mq_gunReloadRot", &SniperIKHandler::mq_gunReloadRot);
    t.op("ReloadGun", &SniperIKHandler::ReloadGun);
    // ReloadGun schedules ReloadComplete by this string, so the two have to stay equal.
    t.op("ReloadComplete", &SniperIKHandler::ReloadComplete);
    t.op("HandIkWeight", &SniperIKHandler::HandIkWeight);
    t.op("IKWeightLerp", &SniperIKHandler::IKWeightLerp);
    t.op("ReadyForInpurFromUser", &SniperIKHandler::ReadyForInpurFromUser);
}

void SniperIKHandler::OnEnable() {
    if (!anim_Character) anim_Character = gameObject().GetComponent<engine::Animator>();
    // The flag is static and outlives the component, so a reload cut short by disabling the rig
    // would otherwise still count as running.
    StaticVariables::sv_breloadingGun = false;
    rightHandIKweight = 1.0f;
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    if (!mt_gun)
        engine::LogError(
            "SniperIKHandler on '{}': no rifle (mt_gun) to pose; input is released "
            "at once",
            gameObject().name());
    // A stance of None also ends up crouched, since only Prone is tested.
    if (enum_stance == eSTANCE_STATE::Prone)
        GoProne();
    else
        GoCrouch();
}

void SniperIKHandler::Start() {
    // Replaces whatever speed the field held with the one for the selected rifle and its reload
    // upgrade.
    reloadTime = heavy_rig::StoredReloadSpeed(StaticVariables::iSelectedSniperGun(),
                                              StaticVariables::sniper_Upgrade_Reloadtime);
    if (StaticVariables::mGunSelectedState != eLEVEL_GUN_STATE::Sniper)
        StaticVariables::mGunSelectedState = eLEVEL_GUN_STATE::Sniper;
    heavy_rig::TakeAnchorsFromManager(*this, legftHandIK, rightHandIK, nullptr);
}

void SniperIKHandler::TakeStance(eSTANCE_STATE stance) {
    // Asking for the stance already held changes nothing, so input is not blocked and the rifle
    // does not settle again.
    if (stance == eSTANCE_STATE::None || stance == enum_stance) return;
    // The new pose's tweens replace the first stance's on the rifle; a hand already on its way
    // up would release input before the rifle has settled.
    if (handTween_ != 0) engine::Tween::Stop(handTween_);
    handTween_ = 0;
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    if (stance == eSTANCE_STATE::Prone)
        GoProne();
    else
        GoCrouch();
}

void SniperIKHandler::GoProne() {
    enum_stance = eSTANCE_STATE::Prone;
    // The parameter is looked up first, so an animator controller without it still gets the
    // rifle's pose.
    if (engine::Animator* a = anim_Character.Get(); a && a->HasParameter("Crouch"))
        a->SetBool("Crouch", false);
    // The left hand lets go while the rifle moves; the tween's callback starts raising it again.
    leftHandIKweight = 0.0f;
    // The tween can outlast this component, so the callback holds a handle and checks it rather
    // than capturing a bare pointer.
    engine::Handle<SniperIKHandler> self = this;
    heavy_rig::TweenPose(mt_gun.Get(), mv_gunProneVector, mq_gunPronehRot, kSettleSeconds, 0.0f,
                         [self] {
                             if (SniperIKHandler* s = self.Get()) s->HandIkWeight();
                         });
}

void SniperIKHandler::GoCrouch() {
    enum_stance = eSTANCE_STATE::Crouch;
    if (engine::Animator* a = anim_Character.Get(); a && a->HasParameter("Crouch"))
        a->SetBool("Crouch", true);
    leftHandIKweight = 0.0f;
    engine::Handle<SniperIKHandler> self = this;
    heavy_rig::TweenPose(mt_gun.Get(), mv_gunCrouchVector, mq_gunCrouchRot, kSettleSeconds,
                         kCrouchDelay, [self] {
                             if (SniperIKHandler* s = self.Get()) s->HandIkWeight();
                         });
}

void SniperIKHandler::HandIkWeight() {
    // A second raise restarts the first rather than running beside it.
    if (handTween_ != 0) engine::Tween::Stop(handTween_);
    engine::TweenParams p;
    p.time = kHandRaiseSeconds;
    engine::Handle<SniperIKHandler> self = this;
    // The weight climbs from 0 to 1 over kHandRaiseSeconds, and the id is kept so that a new
    // stance or another raise can stop it.
    handTween_ = engine::Tween::ValueTo(gameObject(), 0.0f, 1.0f, p, [self](float v) {
        if (SniperIKHandler* s = self.Get()) s->IKWeightLerp(v);
    });
}

void SniperIKHandler::IKWeightLerp(float value) {
    leftHandIKweight = value;
    // Runs on each step of the raise, so input comes back with the first step and not when the
    // hand has arrived: at a value of 0.4 the hand is under half weight but the player may already
    // act.
    ReadyForInpurFromUser();
}

void SniperIKHandler::ReadyForInpurFromUser() {
    // Only a stopped state is lifted; another state set in the meantime is left alone, and the
    // later steps of the raise change nothing.
    if (StaticVariables::enum_playerState == ePLAYER_STATE::Input_Stop)
        StaticVariables::enum_playerState = ePLAYER_STATE::Input_Ready;
}

void SniperIKHandler::OnAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim_Character.Get();
    if (!a) return;
    // The anchors' positions are read anew on each pass, so the hands follow anchors that move.
    // Only positions are driven here, not hand rotations.
    if (_isHandIK) {
        if (engine::GameObject* r = rightHandIK.Get()) {
            a->SetIKPositionWeight(engine::AvatarIKGoal::RightHand, rightHandIKweight);
            a->SetIKPosition(engine::AvatarIKGoal::RightHand, r->transform().position());
        }
        if (engine::GameObject* l = legftHandIK.Get()) {
            a->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, leftHandIKweight);
            a->SetIKPosition(engine::AvatarIKGoal::LeftHand, l->transform().position());
        }
    }
    if (_isLookIK) {
        if (engine::GameObject* look = lookPointIK.Get()) {
            a->SetLookAtWeight(lookIKweight, bodyIKweight, headIKWeight, 0.0f, clampIkweight);
            a->SetLookAtPosition(look->transform().position());
        }
    }
}

void SniperIKHandler::ReloadGun() {
    // Only a prone shooter moves the rifle to the reload pose; crouched, it stays where it is.
    if (enum_stance == eSTANCE_STATE::Prone)
        heavy_rig::TweenPose(mt_gun.Get(), mv_gunReloadVector, mq_gunReloadRot, kSettleSeconds,
                             0.0f, {});
    leftHandIKweight = 0.0f;
    StaticVariables::sv_breloadingGun = true;
    const bool clip = heavy_rig::StartReloadClip(*this, anim_Character.Get(), reloadTime);
    StaticVariables::enum_playerState = ePLAYER_STATE::Input_Stop;
    player_links::OnReloadStart();
    // Without a reload clip a timer derived from the same speed ends the reload; otherwise input
    // would stay stopped and the flag set.
    if (!clip) Invoke("ReloadComplete", heavy_rig::ReloadWithoutClipSeconds(reloadTime));
}

void SniperIKHandler::ReloadComplete() {
    StaticVariables::sv_breloadingGun = false;
    leftHandIKweight = 1.0f;
    engine::Handle<SniperIKHandler> self = this;
    // Input stays stopped until the rifle is back in its stance, because the raise that releases
    // it starts from this callback.
    auto raise = [self] {
        if (SniperIKHandler* s = self.Get()) s->HandIkWeight();
    };
    if (enum_stance == eSTANCE_STATE::Prone)
        heavy_rig::TweenPose(mt_gun.Get(), mv_gunProneVector, mq_gunPronehRot,
                             kBackFromReloadSeconds, 0.0f, raise);
    else
        heavy_rig::TweenPose(mt_gun.Get(), mv_gunCrouchVector, mq_gunCrouchRot,
                             kBackFromReloadSeconds, 0.0f, raise);
    player_links::OnReloadEnd();
}
