// The friend's animated child: run, crouch, stand up, hack and die, through the animator's
// "Move" (float), "CoverState" (bool) and "Death" (trigger); layer 1 is the hacking layer.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"

class ProtectPlayerNavmeshHandler;

class ProtectPlayerAnimationController : public engine::Component {
    HC_COMPONENT(ProtectPlayerAnimationController, engine::Component)
public:
    engine::Handle<engine::Animator> anim_character;
    engine::Handle<ProtectPlayerNavmeshHandler> mscript_ProtectPlayerNavmeshHandler;  // on the parent
    bool mb_calculateDistance = false;

    void Awake() override;

    // "Move" eased toward `target` by `factor` (a share of the way, 0..1).
    void MoveToward(float target, float factor);
    float Move() const;
    // Hides: "Move" 0, "CoverState" true.
    void Crouch();
    // Stands up from cover ("CoverState" false); the stand-up clip's end calls RunFromCover.
    void StandUp();
    // Hacks at the last spot: "Move" 0, the hacking layer at full weight.
    void Hack();
    void Die();

    // The stand-up clip's end event.
    void RunFromCover();
};
