// The stealth player's animation: crouching at a hiding spot, standing up on a tap, running,
// standing at the destination, typing there, and dying. On the animated child of the player;
// its parent holds the movement controller.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class StealthNavmeshController;

class StealthAnimationHandler : public engine::Component {
    HC_COMPONENT(StealthAnimationHandler, engine::Component)
public:
    static constexpr int kTypingLayer = 1;

    engine::Handle<engine::Animator> anim_character;
    engine::Handle<StealthNavmeshController> mscript_StealthNavmeshController;
    engine::Handle<engine::GameObject> mt_moveTo;  // the marker of the last tap
    bool mb_calculateDistance = false;             // the controller checks the arrival while set
    float mf_YaxisValue = 0.0f;                    // heading of the typing pose [Units: degrees]

    void Awake() override;
    void Start() override;

    void StandUp(engine::GameObject* nextPosition);
    // The stand-up clip's last event: the run begins.
    void RunFromCover();
    void CrouchDown();
    void StandIdle();
    void RunAnimation();
    void DeathAnimation();
    void StopNavemeshMovement();
    void TypingAnimationCall(float value);

    bool IsCrouched() const;

private:
    void SetFloat(std::string_view name, float v);
    void SetBool(std::string_view name, bool v);
    StealthNavmeshController* Controller();
};
