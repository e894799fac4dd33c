// A plain look-at: turns the character's head and body toward a point on every IK pass.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/GameObject.h"

class LookIkHandler : public engine::Component {
    HC_COMPONENT(LookIkHandler, engine::Component)
public:
    engine::Handle<engine::GameObject> LookAtPosition;
    engine::Handle<engine::Animator> anim_Character;
    float lookIKweight = 1.0f;
    float bodyIKweight = 0.6f;
    float headIKWeight = 0.4f;
    float eyeIKweight = 0.0f;
    float clampIkweight = 0.5f;

    void Start() override;
    void OnAnimatorIK(int layer) override;
};
