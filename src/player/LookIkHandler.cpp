// Look-at weights applied toward one target.
#include "player/LookIkHandler.h"

// Hands the animator the same five weights and the target's current position on each IK pass, with
// no easing between passes. Start only fills in a missing animator.
HC_DEFINE_COMPONENT(LookIkHandler) {
    t.field("LookAtPosition", &LookIkHandler::LookAtPosition);
    t.field("anim_Character", &LookIkHandler::anim_Character);
    t.field("lookIKweight", &LookIkHandler::lookIKweight);
    t.field("bodyIKweight", &LookIkHandler::bodyIKweight);
    t.field("headIKWeight", &LookIkHandler::headIKWeight);
    t.field("eyeIKweight", &LookIkHandler::eyeIKweight);
    t.field("clampIkweight", &LookIkHandler::clampIkweight);
}

void LookIkHandler::Start() {
    if (!anim_Character) anim_Character = gameObject().GetComponent<engine::Animator>();
}

void LookIkHandler::OnAnimatorIK(int /*layer*/) {
    engine::Animator* a = anim_Character.Get();
    engine::GameObject* target = LookAtPosition.Get();
    // Without a target no weight is sent either, so the pass leaves the animator's look-at
    // settings untouched.
    if (!a || !target) return;
    a->SetLookAtWeight(lookIKweight, bodyIKweight, headIKWeight, eyeIKweight, clampIkweight);
    a->SetLookAtPosition(target->transform().position());
}
