// The friend's animation: the navigation handler above it decides, this child shows it.
#include "player/ProtectPlayerAnimationController.h"

#include <algorithm>

#include "player/ProtectPlayerNavmeshHandler.h"

HC_DEFINE_COMPONENT(ProtectPlayerAnimationController) {
    t.field("anim_character", &ProtectPlayerAnimationController::anim_character);
    t.field("mb_calculateDistance", &ProtectPlayerAnimationController::mb_calculateDistance);
    t.op("RunFromCover", &ProtectPlayerAnimationController::RunFromCover);
}

void ProtectPlayerAnimationController::Awake() {
    if (!anim_character) anim_character = gameObject().GetComponent<engine::Animator>();
    // Only the direct parent is searched. Without a handler there, RunFromCover still sets its
    // flag but sends nobody running.
    if (const engine::Transform* parent = transform().parent())
        mscript_ProtectPlayerNavmeshHandler =
            parent->gameObject().GetComponent<ProtectPlayerNavmeshHandler>();
}

float ProtectPlayerAnimationController::Move() const {
    const engine::Animator* a = anim_character.Get();
    return a ? a->GetFloat("Move") : 0.0f;
}

// Covers a share of the remaining gap: from 0.5 toward 1 with factor 0.04 gives 0.52. The clamp
// makes a very long frame land on the target instead of overshooting it.
void ProtectPlayerAnimationController::MoveToward(float target, float factor) {
    engine::Animator* a = anim_character.Get();
    if (!a) return;
    const float now = a->GetFloat("Move");
    a->SetFloat("Move", now + (target - now) * std::clamp(factor, 0.0f, 1.0f));
}

void ProtectPlayerAnimationController::Crouch() {
    mb_calculateDistance = false;
    if (engine::Animator* a = anim_character.Get()) {
        // Set straight to 0 rather than eased, since the handler stops calling MoveToward once the
        // friend has arrived.
        a->SetFloat("Move", 0.0f);
        a->SetBool("CoverState", true);
    }
}

// Does not start the run itself; that waits for RunFromCover, which refuses while "CoverState" is
// still true.
void ProtectPlayerAnimationController::StandUp() {
    if (engine::Animator* a = anim_character.Get()) a->SetBool("CoverState", false);
}

void ProtectPlayerAnimationController::Hack() {
    engine::Animator* a = anim_character.Get();
    if (!a) return;
    a->SetFloat("Move", 0.0f);
    // An animator with just the base layer has no layer 1 to weight.
    if (a->layerCount() > 1) a->SetLayerWeight(1, 1.0f);
}

void ProtectPlayerAnimationController::Die() {
    if (engine::Animator* a = anim_character.Get()) {
        // The hacking layer is taken out first so that it does not cover the death animation.
        if (a->layerCount() > 1) a->SetLayerWeight(1, 0.0f);
        a->SetTrigger("Death");
    }
}

void ProtectPlayerAnimationController::RunFromCover() {
    // A late clip event after the friend hid again (a pause restarted the wait) is not a
    // command to run.
    if (const engine::Animator* a = anim_character.Get(); a && a->GetBool("CoverState")) return;
    // Also reached without an animator, which is how the handler starts the run when there is no
    // clip to end.
    mb_calculateDistance = true;
    if (ProtectPlayerNavmeshHandler* nav = mscript_ProtectPlayerNavmeshHandler.Get())
        nav->RunToNextSpot();
}
