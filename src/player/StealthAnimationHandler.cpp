// The stealth player's poses and the hand-over between them and the movement controller.
#include "player/StealthAnimationHandler.h"

#include "audio/SoundsHandler.h"
#include "engine/runtime/Math.h"
#include "engine/runtime/Time.h"
#include "player/PlayerMath.h"
#include "player/StealthNavmeshController.h"
#include "state/MissionEvents.h"

// Plays the stealth player's poses through the Animator and passes movement orders to the
// controller on the parent. A tap enters at StandUp, which stores the marker and clears
// "CoverState"; RunFromCover then hands the marker's position to the controller. While
// mb_calculateDistance is set, the controller checks the arrival each frame and calls back
// RunAnimation on the way, then CrouchDown or StandIdle at the end. Animator access is guarded, so
// a missing Animator, parameter or typing layer leaves the pose alone.
HC_DEFINE_COMPONENT(StealthAnimationHandler) {
    t.field("anim_character", &StealthAnimationHandler::anim_character);
    t.field("mscript_StealthNavmeshController",
            &StealthAnimationHandler::mscript_StealthNavmeshController);
    t.op("RunFromCover", &StealthAnimationHandler::RunFromCover);
    t.op("CrouchDown", &StealthAnimationHandler::CrouchDown);
    t.op("StandIdle", &StealthAnimationHandler::StandIdle);
    t.op("RunAnimation", &StealthAnimationHandler::RunAnimation);
    t.op("DeathAnimation", &StealthAnimationHandler::DeathAnimation);
    t.op("StopNavemeshMovement", &StealthAnimationHandler::StopNavemeshMovement);
    t.op("TypingAnimationCall", &StealthAnimationHandler::TypingAnimationCall);
}

void StealthAnimationHandler::Awake() {
    if (!anim_character) anim_character = gameObject().GetComponent<engine::Animator>();
}

void StealthAnimationHandler::Start() {
    if (!mscript_StealthNavmeshController)
        if (engine::Transform* parent = transform().parent())
            mscript_StealthNavmeshController = parent->gameObject().GetComponent<StealthNavmeshController>();
    // The controller starts its first run by itself, without RunFromCover, so the arrival check
    // has to be on from the beginning.
    mb_calculateDistance = true;
}

StealthNavmeshController* StealthAnimationHandler::Controller() {
    return mscript_StealthNavmeshController.Get();
}

void StealthAnimationHandler::SetFloat(std::string_view name, float v) {
    if (engine::Animator* a = anim_character.Get(); a && a->HasParameter(name)) a->SetFloat(name, v);
}

void StealthAnimationHandler::SetBool(std::string_view name, bool v) {
    if (engine::Animator* a = anim_character.Get(); a && a->HasParameter(name)) a->SetBool(name, v);
}

bool StealthAnimationHandler::IsCrouched() const {
    const engine::Animator* a = anim_character.Get();
    return a && a->HasParameter("CoverState") && a->GetBool("CoverState");
}

// Nothing moves yet: the run waits for RunFromCover, which needs the marker stored here. A null
// marker keeps both the stance and the earlier target.
void StealthAnimationHandler::StandUp(engine::GameObject* nextPosition) {
    if (!nextPosition) return;
    mt_moveTo = nextPosition;
    SetBool("CoverState", false);
}

void StealthAnimationHandler::RunFromCover() {
    // "CoverState" still set means no stand-up is under way, so the run is refused.
    if (IsCrouched()) return;
    const engine::GameObject* to = mt_moveTo.Get();
    StealthNavmeshController* controller = Controller();
    if (!to || !controller) return;
    mb_calculateDistance = true;
    controller->SetTransitionPoint(to->transform().position());
}

void StealthAnimationHandler::CrouchDown() {
    // Ends the arrival check; otherwise the controller would call this again, and emit the event
    // again, on the next frame.
    mb_calculateDistance = false;
    StealthNavmeshController* controller = Controller();
    if (!controller || !controller->mb_isDestination) {
        SetFloat("Move", 0.0f);
        SetBool("CoverState", true);
    }
    mission_events::Emit(MissionEvent::StealthPlayerSat);
}

void StealthAnimationHandler::StandIdle() {
    SetFloat("Move", 0.0f);
}

void StealthAnimationHandler::RunAnimation() {
    engine::Animator* a = anim_character.Get();
    if (!a || !a->HasParameter("Move")) return;
    // Eases towards 1 by a share of the remaining gap: at 60 frames per second the share is 2/60,
    // so "Move" goes 0, 0.033, 0.066 and so on.
    a->SetFloat("Move", player_math::LerpClamped(a->GetFloat("Move"), 1.0f, 2.0f * engine::Time::deltaTime()));
}

void StealthAnimationHandler::DeathAnimation() {
    if (engine::Animator* a = anim_character.Get(); a && a->hasController()) {
        // The typing layer is index 1, so it exists only with two or more layers. Its weight goes
        // to 0 to keep the typing pose from covering the death clip.
        if (a->layerCount() > kTypingLayer) a->SetLayerWeight(kTypingLayer, 0.0f);
        if (a->HasParameter("Death")) a->SetTrigger("Death");
    }
    StopNavemeshMovement();
}

void StealthAnimationHandler::StopNavemeshMovement() {
    if (StealthNavmeshController* controller = Controller()) controller->StopNavmeshMovement();
}

void StealthAnimationHandler::TypingAnimationCall(float value) {
    mf_YaxisValue = value;
    if (SoundsHandler* sounds = SoundsHandler::Instance.Get()) sounds->PlayComputerHack();
    SetFloat("Move", 0.0f);
    SetBool("CoverState", false);
    // The parent is turned, not this animated child, so the body and its controller share the
    // heading.
    if (engine::Transform* root = transform().parent())
        root->setRotation(engine::math::Euler(0.0f, mf_YaxisValue, 0.0f));
    if (engine::Animator* a = anim_character.Get(); a && a->layerCount() > kTypingLayer)
        a->SetLayerWeight(kTypingLayer, 1.0f);
}
