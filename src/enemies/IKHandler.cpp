// Gunners' animation driver: the soldier's run blend, its fire windows, the hit and death
// animations, and the look and hand goals of the inverse-kinematics pass.
#include "enemies/IKHandler.h"

#include <algorithm>

#include "enemies/AI_BehaviuorScript.h"
#include "engine/runtime/Time.h"
#include "state/MissionEvents.h"
#include "state/StaticVariables.h"

// Feeds the gunner's Animator: Update eases the Move blend towards the value the States parameter
// asks for, and OnAnimatorIK sets the look and hand goals. CallShootingFunction, PlayHit and
// PlayDeath are started from outside and set the fire, hit and death parameters. The
// AI_BehaviuorScript on the same object is read only to stop the goals once the soldier is dead.
HC_DEFINE_COMPONENT(IKHandler) {
    t.field("anim_Character", &IKHandler::anim_Character);
    t.field("LeftHandIK", &IKHandler::LeftHandIK);
    t.field("RightHandIK", &IKHandler::RightHandIK);
    t.field("mf_weight", &IKHandler::mf_weight);
    t.field("lookIKweight", &IKHandler::lookIKweight);
    t.field("bodyIKweight", &IKHandler::bodyIKweight);
    t.field("headIKWeight", &IKHandler::headIKWeight);
    t.field("eyeIKweight", &IKHandler::eyeIKweight);
    t.field("clampIkweight", &IKHandler::clampIkweight);
    t.op("CallShootingFunction", &IKHandler::CallShootingFunction);
    t.op("ChangeStateSpeed", &IKHandler::ChangeStateSpeed);
}

void IKHandler::OnEnable() {
    aiScript = gameObject().GetComponent<AI_BehaviuorScript>();
}

void IKHandler::Start() {
    anim_Character = gameObject().GetComponent<engine::Animator>();
    // Looked up once, not every frame; while this is null, OnAnimatorIK sets no look goal.
    mt_lookIkPosition = engine::GameObject::FindWithTag("Player");
}

void IKHandler::Update() {
    engine::Animator* anim = Anim();
    // A gunner placed under a parent keeps its Move value; only root objects are blended here.
    if (!anim || transform().parent()) return;
    const int states = anim->GetInteger("States");
    const float move = anim->GetFloat("Move");
    // The share of the remaining way covered this frame. At 0.02 s it is 0.2, so Move goes 0, 0.2,
    // 0.36 towards 1. The cap matters on long frames: 0.15 s would give 1.5 and overshoot the
    // goal.
    const float t = std::min(1.0f, 10.0f * engine::Time::deltaTime());
    // States 1 eases Move up to 1 and 0 eases it down to 0. Any other value, such as the 2 set by
    // ChangeStateSpeed, leaves Move as it stands.
    if (states == 1 && move <= 1.0f)
        anim->SetFloat("Move", move + (1.0f - move) * t);
    else if (states == 0 && move >= 0.0f)
        anim->SetFloat("Move", move + (0.0f - move) * t);
}

void IKHandler::OnAnimatorIK(int /*layer*/) {
    engine::Animator* anim = Anim();
    if (!anim) return;
    const AI_BehaviuorScript* soldier = aiScript.Get();
    if (soldier && !soldier->mbalive) return;  // the dead fall as the clip says
    if (lookIKweight > 0.0f && mt_lookIkPosition) {
        anim->SetLookAtWeight(lookIKweight, bodyIKweight, headIKWeight, eyeIKweight, clampIkweight);
        anim->SetLookAtPosition(mt_lookIkPosition->transform().position());
    }
    const auto hand = [&](engine::AvatarIKGoal goal, const engine::GameObject* target) {
        // A missing target or zero weight sets no goal, so that hand stays with the clip.
        if (!target || mf_weight <= 0.0f) return;
        anim->SetIKPositionWeight(goal, mf_weight);
        anim->SetIKRotationWeight(goal, mf_weight);
        anim->SetIKPosition(goal, target->transform().position());
        anim->SetIKRotation(goal, target->transform().rotation());
    };
    hand(engine::AvatarIKGoal::LeftHand, LeftHandIK.Get());
    hand(engine::AvatarIKGoal::RightHand, RightHandIK.Get());
}

engine::Routine IKHandler::CallShootingFunction(float mfDelay) {
    // The gunner may be destroyed during a wait, so this handle is tested after each one before
    // any member is touched.
    const engine::Handle<IKHandler> self(this);
    // The play state is read once, at the start. With a delay of 0.5, Fire goes off at 0.5 s and
    // on again at 1.0 s, and then the routine ends; it does not loop.
    if (StaticVariables::mPopUpState == ePOPUP_STATE::InGame) {
        co_await engine::WaitForSeconds(mfDelay);
        if (!self) co_return;
        if (engine::Animator* anim = Anim()) anim->SetBool("Fire", false);
        co_await engine::WaitForSeconds(mfDelay);
        if (!self) co_return;
        if (engine::Animator* anim = Anim()) anim->SetBool("Fire", true);
    } else {
        co_await engine::NextFrame{};
        if (!self) co_return;
        if (engine::Animator* anim = Anim()) anim->SetBool("Fire", false);
    }
}

void IKHandler::ChangeStateSpeed() {
    if (engine::Animator* anim = Anim()) anim->SetInteger("States", 2);
}

void IKHandler::PlayDeath() {
    // Sent before the animator is looked up, so a gunner without one still reports its death. Each
    // call sends the event, so call this once per death.
    mission_events::Emit(MissionEvent::EnemyDied);
    if (engine::Animator* anim = Anim()) {
        anim->SetTrigger("Death");
        anim->SetBool("Fire", false);
    }
}

void IKHandler::PlayHit() {
    if (engine::Animator* anim = Anim()) anim->SetTrigger("Bullethit");
}
